#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
