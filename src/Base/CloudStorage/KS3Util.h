#pragma once
// Signatures of cloud object-storage requests: HMAC-SHA1 over the request's signing
// parts with the secret key, sent as "KSS <access key>:<signature>". The secret key
// itself never leaves this class.

#include <string>

namespace kvr {

struct KS3Request;

class KS3Util {
public:
    // The settings "cloudStorage.accessKey" and "cloudStorage.secretKey".
    static std::string strAccessKey();
    static std::string strSecretKey();

    // "" when a key is missing (the setting's name goes to the console): no key, no
    // signature, rather than one made with an empty key.
    static std::string getAuthorization(const KS3Request& request);
    static std::string KSYAuthorizationWithHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        const std::string& httpVerb, const std::string& contentMd5, const std::string& contentType, const std::string& date,
        const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource);
    static std::string
    KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        const std::string& accessKey, const std::string& secretKey, const std::string& httpVerb,
        const std::string& contentMd5, const std::string& contentType, const std::string& date,
        const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource);
    // The first argument is the secret key, the second the HTTP method.
    static std::string KSYSignatureWithHTTPVerbHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
        const std::string& secretKey, const std::string& httpVerb, const std::string& contentMd5,
        const std::string& contentType, const std::string& date, const std::string& canonicalizedKssHeader,
        const std::string& canonicalizedResource);
    // Base64 (not hex, whatever the name says) of HMAC-SHA1(secretKey, text).
    static std::string hexEncodeText(const std::string& secretKey, const std::string& text);

    // The text that is signed: method, Content-MD5, Content-Type and date, each ended by
    // a line feed, then the canonicalized headers and resource as they are.
    static std::string stringToSign(const std::string& httpVerb, const std::string& contentMd5,
                                    const std::string& contentType, const std::string& date,
                                    const std::string& canonicalizedKssHeader, const std::string& canonicalizedResource);
    // Base64 of the MD5 digest of `data` (the Content-MD5 form).
    static std::string contentMd5(const std::string& data);
};

}  // namespace kvr
