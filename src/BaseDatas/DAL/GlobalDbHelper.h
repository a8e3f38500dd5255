#pragma once
// The one holder of the two open databases: the public one shared by every user of
// the device, and the database of the current user and role (or of the signed-out
// state). Files live in the "db" folder under the documents folder.

#include <memory>
#include <mutex>
#include <string>

namespace kvr {

class Database;
class UserModel;
struct ModelSchema;

class GlobalDbHelper {
public:
    static std::shared_ptr<GlobalDbHelper> sharedGlobalDbHelper();

    std::shared_ptr<Database> initWithPublicDb();
    std::shared_ptr<Database> initWithRoleDb(const std::shared_ptr<UserModel>& user);
    std::shared_ptr<Database> initWithOutRoleDb();
    std::shared_ptr<Database> getPublicDb() const;
    std::shared_ptr<Database> getRoleDb() const;
    // Tables are created when their class is first used; nothing to do here.
    void createPublicAllTable() {}
    void createRoleAllTable() {}

    // The database a class's table operations go to, chosen anew each time.
    std::shared_ptr<Database> databaseForSchema(const ModelSchema& schema) const;

    // Where the "db" folder lives: the app's documents folder unless overridden here
    // (empty clears the override).
    static void setDocumentsDirectory(const std::string& path);
    static std::string documentsDirectory();
    // File of a database name: name + ".db" (unchanged when it ends in ".db").
    static std::string databasePath(const std::string& name);

    GlobalDbHelper(const GlobalDbHelper&) = delete;
    GlobalDbHelper& operator=(const GlobalDbHelper&) = delete;

private:
    GlobalDbHelper() = default;
    std::shared_ptr<Database> openNamed(const std::string& name);

    mutable std::mutex mutex_;
    std::shared_ptr<Database> publicDb_;
    std::shared_ptr<Database> roleDb_;
};

}  // namespace kvr
