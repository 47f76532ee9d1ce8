// Linked against one floor's library whole, and the floors below it as usual: every object of
// the floor must find what it calls on its own floor or below, so a call that points up fails
// to link. The program itself does nothing.
int main() { return 0; }
