/*
 * Turns a request's fields into an Authorization value: they are joined into one text, the text is
 * signed with HMAC-SHA1 under the secret key, and the encoded digest goes behind the access key.
 * Three layers hand on to one another: the first takes the fields out of the request, the second
 * reads both keys from the settings, the third works only on what it is given. No state is kept
 * between calls, so equal input gives an equal signature.
 */
#include "Base/CloudStorage/KS3Util.h"

#include <iostream>

#include "Base/CloudStorage/KS3Client.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"

namespace kvr {

// The signing below does not go through these two accessors; it reads the same settings with
// secret().
std::string KS3Util::strAccessKey() { return pf::Config::shared().string("cloudStorage.accessKey"); }
std::string KS3Util::strSecretKey() { return pf::Config::shared().string("cloudStorage.secretKey"); }

// The fields are read as they stand now, so the method, MD5, content type, date, headers and
// resource must be final before this call. A later change to one of them would no longer match the
// signature.
std::string KS3Util::getAuthorization(const KS3Request& request) {
    return KSYAuthorizationWithHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        request.method, request.contentMd5, request.contentType, request.date, request.canonicalizedKssHeader,
        request.canonicalizedResource);
}

std::string KS3Util::KSYAuthorizationWithHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
    const std::string& httpVerb, const std::string& contentMd5, const std::string& contentType, const std::string& date,
    const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource) {
    // secret() names a missing setting on the console; the server refuses an unsigned request.
    const auto& config = pf::Config::shared();
    // Both settings are looked up before either is tested, so when both are missing the console
    // names both.
    auto accessKey = config.secret("cloudStorage.accessKey");
    auto secretKey = config.secret("cloudStorage.secretKey");
    if (!accessKey || !secretKey) return "";
    return KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        *accessKey, *secretKey, httpVerb, contentMd5, contentType, date, canonicalizedKssHeader,
        canonicalizedResource);
}

std::string
KS3Util::KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
    const std::string& accessKey, const std::string& secretKey, const std::string& httpVerb, const std::string& contentMd5,
    const std::string& contentType, const std::string& date, const std::string& canonicalizedKssHeader,
    const std::string& canonicalizedResource) {
    // Tested again for callers that bring their own keys: an HMAC can be computed with an empty
    // key too, and the result would look like a real signature.
    if (accessKey.empty() || secretKey.empty()) return "";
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

std::string KS3Util::hexEncodeText(const std::string& secretKey, const std::string& text) {
    // The digest has 20 bytes, so the signature is 28 characters long and ends in one "=".
    return pf::Base64::encode(pf::Crypto::hmacSha1(secretKey, text));
}

std::string KS3Util::stringToSign(const std::string& httpVerb, const std::string& contentMd5,
                                  const std::string& contentType, const std::string& date,
                                  const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource) {
    // An empty field still keeps its line feed: GET without MD5 and type on date D for /kvr2/a
    // gives "GET\n\n\nD\n/kvr2/a". Nothing is put between headers and resource, so a non-empty
    // header text must bring its own closing line feed.
    return httpVerb + "\n" + contentMd5 + "\n" + contentType + "\n" + date + "\n" + canonicalizedKssHeader +
           canonicalizedResource;
}

// 16 digest bytes become 24 characters ending in "==". The value is part of the signed text, so it
// has to be in the request before signing.
std::string KS3Util::contentMd5(const std::string& data) { return pf::Base64::encode(pf::Crypto::md5(data)); }

}  // namespace kvr
