#include "TAVCourse/ViewControllers/SketchDetailViewController.h"
