// Uploads: the file server's "rest/v1/uploadFile" and the app server's "upload/image".
// Files are kept under names the server chooses; the client's file name is only data.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Resources.h"
#include "Platform/Foundation/Text.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

// The prefix of uploaded files' addresses.
std::string filesBaseOf(const SandboxContext& ctx) {
    std::string base = ctx.filesPublicBase ? ctx.filesPublicBase() : std::string();
    return base.empty() ? ctx.baseUrl() : base;
}

constexpr std::size_t kMaxUploadBytes = 64u * 1024 * 1024;

// Types the file server knows, with the extension of each; the first of a type names it.
constexpr std::pair<const char*, const char*> kTypes[] = {
    {"image/jpeg", "jpg"}, {"image/png", "png"},      {"image/gif", "gif"},       {"text/plain", "txt"},
    {"video/mp4", "mp4"},  {"audio/aac", "aac"},      {"application/zip", "zip"}, {"application/pdf", "pdf"},
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The last path component of what the client called the file.
std::string baseName(const std::string& name) {
    auto slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A short alphanumeric extension from the name or the type; "bin" when there is none.
std::string extensionOf(const std::string& fileName, const std::string& contentType) {
    std::string base = baseName(fileName);
    auto dot = base.find_last_of('.');
    if (dot != std::string::npos) {
        std::string ext = lower(base.substr(dot + 1));
        bool plain = !ext.empty() && ext.size() <= 8 &&
                     std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c); });
        if (plain) return ext;
    }
    for (const auto& [type, ext] : kTypes)
        if (lower(contentType) == type) return ext;
    return "bin";
}

// What a stored file is served as: the type of the name the server gave it, never the
// uploader's word; anything else is plain bytes.
std::string servedType(const std::string& storedName) {
    auto dot = storedName.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : storedName.substr(dot + 1);
    if (ext == "jpeg") ext = "jpg";
    for (const auto& [type, known] : kTypes)
        if (ext == known) return type;
    return "application/octet-stream";
}

// Every field name and value, and the file's name and type, must be UTF-8 text before
// anything is stored: the reply and the request log carry them.
bool formIsText(const pf::HttpServerRequest& request) {
    return std::all_of(request.files.begin(), request.files.end(), [](const pf::HttpServerFile& part) {
        return pf::Text::isValidUTF8(part.name) && pf::Text::isValidUTF8(part.fileName) &&
               pf::Text::isValidUTF8(part.contentType) && (!part.fileName.empty() || pf::Text::isValidUTF8(part.content));
    });
}

const pf::HttpServerFile* filePart(const pf::HttpServerRequest& request) {
    for (const auto& part : request.files)
        if (part.name == "file" && !part.fileName.empty()) return &part;
    return nullptr;
}

void answer(RawExchange& exchange, const std::string& code, const std::string& msg, const json& bizData) {
    exchange.code = code;
    exchange.response.setBody(json{{"rtnCode", code}, {"msg", msg}, {"bizData", bizData}}.dump(),
                              "application/json;charset=UTF-8");
}

// Stores the part; the record as the file server answers it, or null.
json storeFile(SandboxContext& ctx, const pf::HttpServerFile& part, const std::string& userId, bool randomName) {
    const std::string ext = extensionOf(part.fileName, part.contentType);
    const std::string stored = lower(pf::Crypto::randomUuidString()) + "." + ext;
    std::error_code ec;
    std::filesystem::create_directories(ctx.filesDirectory, ec);
    {
        std::ofstream out(std::filesystem::path(ctx.filesDirectory) / stored, std::ios::binary);
        out.write(part.content.data(), static_cast<std::streamsize>(part.content.size()));
        if (!out) return json(nullptr);
    }
    std::string shownName = randomName ? stored : baseName(part.fileName);
    if (shownName.empty()) shownName = stored;
    std::int64_t id = 0;
    bool ok = ctx.store.transaction([&] {
        if (!ctx.store.execute("INSERT INTO files(storedName, fileName, contentType, fileSize, userId, createTime) "
                               "VALUES(?, ?, ?, ?, ?, ?)",
                               json::array({stored, shownName, part.contentType,
                                            static_cast<std::int64_t>(part.content.size()), userId, pf::Clock::now()})))
            return false;
        id = ctx.store.lastInsertRowId();
        return true;
    });
    if (!ok) return json(nullptr);
    return json{{"fileId", id},
                {"fileName", shownName},
                {"fileSize", static_cast<std::int64_t>(part.content.size())},
                {"fileType", ext},
                {"fileUrl", filesBaseOf(ctx) + "/files/" + stored},
                {"userId", userId}};
}

// Checks the upload's form and file part; answers the refusal itself.
const pf::HttpServerFile* acceptedPart(RawExchange& exchange) {
    if (!formIsText(exchange.request)) {
        exchange.logFields = json::object();
        answer(exchange, kCodeBadRequest, "表单内容不是有效的文字", nullptr);
        return nullptr;
    }
    const auto* part = filePart(exchange.request);
    if (part) exchange.fileNames.push_back(part->fileName);
    if (!part || part->content.empty()) {
        answer(exchange, kCodeRefused, "没有上传的文件", nullptr);
        return nullptr;
    }
    if (part->content.size() > kMaxUploadBytes) {
        answer(exchange, kCodeRefused, "文件过大", nullptr);
        return nullptr;
    }
    return part;
}

}  // namespace

// Fields that are not UTF-8 text are left out (acceptedPart refuses such a form).
json formFieldsOf(const pf::HttpServerRequest& request) {
    json fields = json::object();
    for (const auto& part : request.files)
        if (part.fileName.empty() && pf::Text::isValidUTF8(part.name) && pf::Text::isValidUTF8(part.content))
            fields[part.name] = part.content;
    return fields;
}

void handleFileServerUpload(SandboxContext& ctx, RawExchange& exchange) {
    json fields = formFieldsOf(exchange.request);
    exchange.logFields = fields;
    const auto* part = acceptedPart(exchange);
    if (!part) return;
    const std::string userId = textField(fields, "userId");
    if (userId.empty()) {
        answer(exchange, kCodeRefused, "缺少用户标识", nullptr);
        return;
    }
    json record = storeFile(ctx, *part, userId, intField(fields, "isRandomName", 0) == 1);
    if (record.is_null()) {
        answer(exchange, kCodeServerError, "文件保存失败", nullptr);
        return;
    }
    answer(exchange, kCodeOk, "", {{"file", record}});
}

void handleImageUpload(SandboxContext& ctx, const SessionUser* user, RawExchange& exchange) {
    json fields = formFieldsOf(exchange.request);
    exchange.logFields = fields;
    const auto* part = acceptedPart(exchange);
    if (!part) return;
    std::string owner = user ? user->uid : textField(fields, "uid");
    json record = storeFile(ctx, *part, owner, true);
    if (record.is_null()) {
        answer(exchange, kCodeServerError, "图片保存失败", nullptr);
        return;
    }
    answer(exchange, kCodeOk, "", {{"originalUrl", record["fileUrl"]}, {"thumbUrl", record["fileUrl"]}});
}

void serveStoredFile(SandboxContext& ctx, const std::string& storedName, pf::HttpServerResponse& response) {
    json row = ctx.store.queryOne("SELECT 1 AS ok FROM files WHERE storedName = ?", json::array({storedName}));
    std::ifstream in(std::filesystem::path(ctx.filesDirectory) / storedName, std::ios::binary);
    if (row.is_null() || !in) {
        response.status = 404;
        response.setBody("not found", "text/plain");
        return;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    response.headers.set("X-Content-Type-Options", "nosniff");
    response.setBody(std::move(content), servedType(storedName));
}

void serveSampleCourseware(const std::string& fileName, pf::HttpServerResponse& response) {
    // The route admits only plain names; the check stands here too, so no caller can
    // turn the name into a path outside the folder.
    const bool plain = !fileName.empty() && fileName.size() <= 64 &&
                       std::all_of(fileName.begin(), fileName.end(), [](unsigned char c) {
                           return std::islower(c) || std::isdigit(c) || c == '_' || c == '.';
                       }) &&
                       fileName.find("..") == std::string::npos && servedType(fileName) == "image/png";
    auto path = plain ? pf::Resources::pathForResource("courseware/" + fileName) : std::nullopt;
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    if (!in.is_open()) {
        response.status = 404;
        response.setBody("not found", "text/plain");
        return;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    response.headers.set("X-Content-Type-Options", "nosniff");
    response.setBody(std::move(content), "image/png");
}

}  // namespace kvr::sandbox
