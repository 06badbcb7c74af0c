// Built only by the layering test: the core may not see the widgets' headers.
#include "widgets/StringGrid.h"
