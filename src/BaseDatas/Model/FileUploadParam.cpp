#include "BaseDatas/Model/FileUploadParam.h"

namespace kvr {

std::string FileUploadParam::getFileMineTypeString(std::uint64_t mineType) {
    switch (mineType) {
        case 1: return "image/png";
        case 2: return "image/gif";
        case 3: return "text/plain";
        case 4: return "text/xml";
        case 5: return "video/mpeg";
        case 6: return "video/3gp";
        case 7: return "video/mp4";
        case 8: return "application/xhtml+xml";
        case 9: return "application/zip";
        case 10: return "application/pdf";
        case 11: return "application/msword";
        case 12: return "application/vnd.ms-powerpoint";
        default: return "image/jpeg";
    }
}

}  // namespace kvr
