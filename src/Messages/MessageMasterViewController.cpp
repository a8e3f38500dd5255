#include "Messages/MessageMasterViewController.h"
