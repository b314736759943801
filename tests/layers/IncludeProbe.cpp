// A library of the lowest layer that includes a header of the top one: the build must refuse it.
#include "app/controller/AppController.h"
