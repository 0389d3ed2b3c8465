#include "support/wine_env.h"
