#include "TAVCourse/ViewControllers/BaseSketchDetailViewController.h"
