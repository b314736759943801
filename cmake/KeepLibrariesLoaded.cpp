// Linked into every target of a sanitized build (NB_SANITIZE) and nowhere else.
//
// Libraries are never unloaded. Mesa's GL driver is opened and closed again by libEGL and libGLX;
// once closed, LeakSanitizer takes the memory that only the driver still points to for a leak in
// unknown code. Kept loaded, that memory stays reachable and nothing is reported.
extern "C" int dlclose(void*) { return 0; }
