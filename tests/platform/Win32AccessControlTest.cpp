/*
 * Checks GrantFolderAccess against the access lists that Windows itself stores. The tests that
 * look at a list first replace it with one chosen entry, then call the grant, then read the list
 * back as plain values and count or compare them. They begin by probing whether the system keeps a
 * list that was set, and skip themselves if it does not. The last test looks at return values
 * alone, so it needs no such probe.
 */
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: the security headers build on its types.
#include <aclapi.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "WideText.h"
#include "platform/AccessControl.h"

namespace lx {
namespace {

// Masks are compared with ==, so an entry that grants the same rights in generic form, such as
// GENERIC_ALL, would not be counted.
constexpr DWORD kFullControl = 0x1F01FF;
// Must differ from kFullControl: an entry seeded with this mask is then never mistaken for one the
// grant made.
constexpr DWORD kReadExecute = 0x1200A9;

// Owns one SID from AllocateAndInitializeSid, which has to be released with FreeSid and not
// LocalFree. Keep it a local and do not copy it, because the destructor frees the pointer it
// holds.
struct Sid {
  // True builds the built-in Users group, S-1-5-32-545, which has two sub-authorities; false
  // builds Everyone, S-1-1-0, which has one. The count argument has to match.
  explicit Sid(bool users) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    BOOL made = users ? ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                                   DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0, 0, &sid)
                      : ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0,
                                                   0, &sid);
    EXPECT_TRUE(made);
  }
  ~Sid() { ::FreeSid(sid); }
  PSID sid = nullptr;
};

// One access list entry, copied out by value. The SID is reduced to two comparison results, so no
// pointer into the descriptor outlives the call that read it.
struct Entry {
  BYTE type;
  BYTE flags;
  DWORD mask;
  bool users;
  bool everyone;
};

using test::Wide;

// Returns the entries in list order, inherited ones included. If the list cannot be read, the test
// is marked as failed and the result is empty.
std::vector<Entry> EntriesOf(const std::string& path) {
  Sid users(true);
  Sid everyone(false);
  // Points into the memory of `descriptor`, so it is valid only until that is freed and must not
  // be freed itself.
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::vector<Entry> entries;
  DWORD read =
      ::GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &dacl, nullptr, &descriptor);
  EXPECT_EQ(read, static_cast<DWORD>(ERROR_SUCCESS));
  if (read != ERROR_SUCCESS) return entries;
  // A path can have no list at all, which comes back as a null pointer with a successful read. It
  // gives the same empty result as a list without entries.
  for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) continue;
    // Allowed and denied entries share the layout of header, mask and SID, so this cast reads both
    // kinds; `type` tells them apart afterwards.
    auto* plain = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    entries.push_back({plain->Header.AceType, plain->Header.AceFlags, plain->Mask,
                       ::EqualSid(&plain->SidStart, users.sid) != FALSE,
                       ::EqualSid(&plain->SidStart, everyone.sid) != FALSE});
  }
  ::LocalFree(descriptor);
  return entries;
}

// Gives `path` exactly one entry of its own, nothing inherited.
void SetOnlyEntry(const std::string& path, bool users, ACCESS_MODE mode, DWORD mask) {
  Sid trustee(users);
  EXPLICIT_ACCESS_W access{};
  access.grfAccessPermissions = mask;
  access.grfAccessMode = mode;
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
  // With TRUSTEE_IS_SID this field carries the SID pointer instead of a name, hence the cast.
  // `trustee` has to stay alive until SetEntriesInAclW has built the list.
  access.Trustee.ptstrName = static_cast<LPWSTR>(trustee.sid);
  PACL acl = nullptr;
  // The null old list makes this build a new one from the single entry instead of merging into
  // what the path had.
  ASSERT_EQ(::SetEntriesInAclW(1, &access, nullptr, &acl), static_cast<DWORD>(ERROR_SUCCESS));
  // SetNamedSecurityInfoW takes a non-const string, so it gets a writable copy.
  std::wstring wide = Wide(path);
  // The PROTECTED flag stops entries of the parent folder from flowing in; without it the list
  // could hold more than the one entry the tests count on.
  DWORD set = ::SetNamedSecurityInfoW(
      wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
      nullptr, nullptr, acl, nullptr);
  ::LocalFree(acl);
  ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
}

// Counts allowing entries; a deny entry with the same mask is left out. `flags` receives those of
// the last match and stays untouched without one, so callers assert a count of 1 before they use
// it.
int UsersFullControl(const std::vector<Entry>& entries, BYTE* flags = nullptr) {
  int count = 0;
  for (const Entry& e : entries) {
    if (e.users && e.mask == kFullControl && e.type == ACCESS_ALLOWED_ACE_TYPE) {
      ++count;
      if (flags != nullptr) *flags = e.flags;
    }
  }
  return count;
}

class Win32AccessControlTest : public ::testing::Test {
 protected:
  // Declared before `folder`, whose initializer uses it: members are initialized in the order of
  // declaration.
  test::TempFolder temp;
  std::string folder = temp / "Data";
  void SetUp() override { test::MakeFolder(folder); }

  // Wine answers every security call with success but derives a file's access list from its
  // POSIX permissions and keeps nothing set on it; what the grant merged cannot be seen there.
  bool KeepsAccessLists() {
    // A folder of its own, so that probing leaves the list of `folder` alone.
    const std::string probe = temp / "probe";
    test::MakeFolder(probe);
    SetOnlyEntry(probe, false, GRANT_ACCESS, kReadExecute);
    return EntriesOf(probe).size() == 1;
  }
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would end
// the helper and the test would go on.
#define SKIP_WITHOUT_ACCESS_LISTS() \
  if (!KeepsAccessLists()) GTEST_SKIP() << "this system keeps no access lists"

TEST_F(Win32AccessControlTest, GrantsUsersFullControlInheritedByFoldersAndFiles) {
  SKIP_WITHOUT_ACCESS_LISTS();
  // Users start with an entry that is too weak, so the grant has to add to it rather than find
  // nothing or enough.
  SetOnlyEntry(folder, true, GRANT_ACCESS, kReadExecute);
  ASSERT_TRUE(platform::GrantFolderAccess(folder));
  std::vector<Entry> entries = EntriesOf(folder);
  BYTE flags = 0;
  ASSERT_EQ(UsersFullControl(entries, &flags), 1);
  // Subfolders inherit through the container flag and files through the object flag, so both must
  // be set.
  EXPECT_EQ(flags & (CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE),
            CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE);

  // A second grant finds the entry and changes nothing.
  ASSERT_TRUE(platform::GrantFolderAccess(folder));
  EXPECT_EQ(EntriesOf(folder).size(), entries.size());
}

TEST_F(Win32AccessControlTest, AFileGetsAnEntryWithoutInheritance) {
  SKIP_WITHOUT_ACCESS_LISTS();
  const std::string file = temp / "Data/media.db";
  test::WriteFile(file, "x");
  // The seeded entry is for Everyone, so a Users entry found later can only come from the grant.
  SetOnlyEntry(file, false, GRANT_ACCESS, kReadExecute);
  ASSERT_TRUE(platform::GrantFolderAccess(file));
  // Starts with all bits set, so the check for 0 below cannot pass on a value that was never
  // written.
  BYTE flags = 0xFF;
  ASSERT_EQ(UsersFullControl(EntriesOf(file), &flags), 1);
  EXPECT_EQ(flags & (CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE), 0);
}

TEST_F(Win32AccessControlTest, AnExistingFullControlEntryIsEnough) {
  SKIP_WITHOUT_ACCESS_LISTS();
  struct Case {
    bool users;
    ACCESS_MODE mode;
  };
  // Any full control entry for either group has to leave the list as it is, even one that denies:
  // the call still returns true and the single entry keeps its type and group.
  for (Case c : {Case{false, GRANT_ACCESS}, Case{true, GRANT_ACCESS}, Case{true, DENY_ACCESS},
                 Case{false, DENY_ACCESS}}) {
    SCOPED_TRACE(std::to_string(c.users) + " " + std::to_string(c.mode));
    SetOnlyEntry(folder, c.users, c.mode, kFullControl);
    std::vector<Entry> before = EntriesOf(folder);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(platform::GrantFolderAccess(folder));
    std::vector<Entry> after = EntriesOf(folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].type, before[0].type);
    EXPECT_EQ(after[0].users, c.users);
  }
}

// What every system can show: the calls go through on a folder and a file, and fail on nothing.
TEST_F(Win32AccessControlTest, AnswersForFoldersFilesAndMissingPaths) {
  EXPECT_TRUE(platform::GrantFolderAccess(folder));
  EXPECT_TRUE(platform::GrantFolderAccess(folder));
  test::WriteFile(temp / "Data/media.db", "x");
  EXPECT_TRUE(platform::GrantFolderAccess(temp / "Data/media.db"));
  EXPECT_FALSE(platform::GrantFolderAccess(temp / "missing"));
}

}  // namespace
}  // namespace lx
