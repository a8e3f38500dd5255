/*
 * Creates the one shared orientation mask on first use and starts it at 2 on any device that is
 * not a tablet.
 */
#include "Base/Screens/SupportedInterfaceOrientations.h"

#include "Platform/Foundation/Device.h"

namespace kvr {

SupportedInterfaceOrientations::SupportedInterfaceOrientations() {
    if (pf::Device::idiom() != pf::DeviceIdiom::Pad) orientationMask_ = 2;
}

SupportedInterfaceOrientations& SupportedInterfaceOrientations::sharedInstance() {
    static SupportedInterfaceOrientations instance;
    return instance;
}

}  // namespace kvr
