#include "NativeViews.h"

void RegisterMovieClass() {}
