// A library the stand-in module may need; the loader tests leave it out of the tree.
int zota_stand_in_dependency() { return 1; }
