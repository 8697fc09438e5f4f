// A module without resources of its own that depends on one with resources.
extern "C" int QxTestDepAnswer() { return 42; }
