// Compiled as a widget-free library would be, with a Qt Widgets header (NB_PROBE_HEADER): the build
// must refuse it.
#include NB_PROBE_HEADER
