#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
