#pragma once
// A signed-in teacher's database, an empty recording upload queue and a large-file
// service the client is pointed at.

#include "BaseDatas/DbFixture.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "UploadTestSupport.h"

namespace kvr::uploadtest {

class QueueFixture : public testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("10001", 1);
        service = sandbox::LargeFileService::create(pf::testing::freshDirectory("queue-service"));
        ASSERT_TRUE(service->start());
        useService(*service);
        FileUploadManager::shareFileUploadManager().reset();
    }
    void TearDown() override {
        FileUploadManager::shareFileUploadManager().reset();
        service->stop();
        DbFixture::TearDown();
    }

    std::shared_ptr<sandbox::LargeFileService> service;
};

}  // namespace kvr::uploadtest
