// Every Qt Widgets header includes this one first. Libraries built without Qt Widgets (stores, engines,
// the platform layers) find this file before Qt's: widget code belongs in a views/ library.
#error "Qt Widgets header in a library built without Qt Widgets: move the widget code to a views/ library"
