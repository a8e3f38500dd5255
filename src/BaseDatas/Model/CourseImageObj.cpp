#include "BaseDatas/Model/CourseImageObj.h"
