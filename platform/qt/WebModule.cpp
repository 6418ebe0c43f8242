#include "NativeViews.h"

void RegisterWebBrowserClass() {}
