// The platform layer stands on nothing of ours.
#include <cstdio>
