#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"
