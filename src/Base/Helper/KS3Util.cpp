/*
 * Builds the authorization text for a KS3Request and the content digest that goes with it. Control
 * runs down a chain: the request's fields are joined with the access and secret keys from the
 * settings, laid out as one text, signed with HMAC-SHA1 and put behind "KSS " and the access key.
 * The content digest stands apart from that chain, sharing only the base64 step. No state is kept
 * between calls.
 */
#include "Base/Helper/KS3Util.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <iostream>

#include "Base/Helper/KS3Client.h"
#include "Platform/Foundation/Config.h"

namespace kvr {
namespace {

// Base64 turns every 3 bytes, or a last partial group, into 4 characters: a 20-byte SHA-1 digest
// gives 4 * (22 / 3) = 28, a 16-byte MD5 digest 24. EVP_EncodeBlock also writes a closing NUL,
// which lands on the string's own terminator.
std::string base64(const unsigned char* bytes, std::size_t length) {
    std::string out(4 * ((length + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(length));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

}  // namespace

std::string KS3Util::strAccessKey() { return pf::Config::shared().string("cloudStorage.accessKey"); }
std::string KS3Util::strSecretKey() { return pf::Config::shared().string("cloudStorage.secretKey"); }

// The signature covers these six values as they are now, so a field changed after this call no
// longer matches it.
std::string KS3Util::getAuthorization(const KS3Request& request) {
    return KSYAuthorizationWithHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        request.method, request.contentMd5, request.contentType, request.date, request.canonicalizedKssHeader,
        request.canonicalizedResource);
}

std::string KS3Util::KSYAuthorizationWithHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
    const std::string& httpVerb, const std::string& contentMd5, const std::string& contentType, const std::string& date,
    const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource) {
    return KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        strAccessKey(), strSecretKey(), httpVerb, contentMd5, contentType, date, canonicalizedKssHeader,
        canonicalizedResource);
}

std::string
KS3Util::KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
    const std::string& accessKey, const std::string& secretKey, const std::string& httpVerb, const std::string& contentMd5,
    const std::string& contentType, const std::string& date, const std::string& canonicalizedKssHeader,
    const std::string& canonicalizedResource) {
    return "KSS " + accessKey + ":" +
           KSYSignatureWithHTTPVerbHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
               secretKey, httpVerb, contentMd5, contentType, date, canonicalizedKssHeader, canonicalizedResource);
}

std::string KS3Util::KSYSignatureWithHTTPVerbHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
    const std::string& secretKey, const std::string& httpVerb, const std::string& contentMd5,
    const std::string& contentType, const std::string& date, const std::string& canonicalizedKssHeader,
    const std::string& canonicalizedResource) {
    std::string text = stringToSign(httpVerb, contentMd5, contentType, date, canonicalizedKssHeader, canonicalizedResource);
    // The text holds no key, so the console may have it.
    std::clog << "strToSign: " << text << std::endl;
    return hexEncodeText(secretKey, text);
}

// Despite the name the result is base64 of the raw HMAC bytes, not hex; it is empty when HMAC
// fails.
std::string KS3Util::hexEncodeText(const std::string& secretKey, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha1(), secretKey.data(), static_cast<int>(secretKey.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length))
        return {};
    return base64(digest, length);
}

// Empty fields keep their line: a GET without digest and type starts "GET\n\n\n" and then the
// date. No break is added between the header block and the resource, so a non-empty block has to
// bring its own closing line break.
std::string KS3Util::stringToSign(const std::string& httpVerb, const std::string& contentMd5,
                                  const std::string& contentType, const std::string& date,
                                  const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource) {
    return httpVerb + "\n" + contentMd5 + "\n" + contentType + "\n" + date + "\n" + canonicalizedKssHeader +
           canonicalizedResource;
}

// Encodes the 16 raw digest bytes, not their hex form. Empty data still gives a 24-character
// digest; an empty result means that hashing failed.
std::string KS3Util::contentMd5(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr)) return {};
    return base64(digest, length);
}

}  // namespace kvr
