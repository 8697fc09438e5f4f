// A module without a resource table, so without the marker resource.
extern "C" int QxNoMarker() { return 1; }
