#include "platform/AccessControl.h"

#include <windows.h>
// windows.h first: the security headers build on its types.
#include <aclapi.h>

#include <memory>

#include "Utf16.h"

namespace lx::platform {

namespace {

constexpr DWORD kFullControl = 0x1F01FF;  // FILE_ALL_ACCESS

struct SidRelease {
  void operator()(void* sid) const { ::FreeSid(sid); }
};
using SidPtr = std::unique_ptr<void, SidRelease>;

struct LocalRelease {
  void operator()(void* memory) const { ::LocalFree(memory); }
};
using LocalPtr = std::unique_ptr<void, LocalRelease>;

enum class Trustee { kEveryone, kUsers };

SidPtr MakeSid(Trustee trustee) {
  PSID sid = nullptr;
  BOOL made = FALSE;
  if (trustee == Trustee::kEveryone) {
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    made = ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &sid);
  } else {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    made = ::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS,
                                      0, 0, 0, 0, 0, 0, &sid);
  }
  return SidPtr(made ? sid : nullptr);
}

// The folder's access list as read for one check, with what it takes to merge into it.
struct EntryCheck {
  bool present = false;
  DWORD error = ERROR_SUCCESS;
  LocalPtr descriptor;  // owns `dacl`
  PACL dacl = nullptr;
  SidPtr sid;
};

// The ACE kinds that start with a header, an access mask and the trustee's SID. Other kinds lay
// their SID out elsewhere and cannot name a trustee's plain entry.
bool HasPlainLayout(BYTE aceType) {
  return aceType == ACCESS_ALLOWED_ACE_TYPE || aceType == ACCESS_DENIED_ACE_TYPE ||
         aceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE || aceType == ACCESS_DENIED_CALLBACK_ACE_TYPE;
}

// Whether the trustee holds an entry of its own with exactly `mask`, allow or deny alike.
EntryCheck HasAccessEntry(const std::wstring& path, Trustee trustee, DWORD mask) {
  EntryCheck check;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD read = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &check.dacl, nullptr, &descriptor);
  if (read != ERROR_SUCCESS) {
    check.error = read;
    check.dacl = nullptr;
    return check;
  }
  check.descriptor.reset(descriptor);
  check.sid = MakeSid(trustee);
  if (!check.sid) {
    DWORD error = ::GetLastError();
    check.error = error != ERROR_SUCCESS ? error : ERROR_INVALID_PARAMETER;
    return check;
  }
  if (check.dacl == nullptr) return check;
  for (DWORD i = 0; i < check.dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(check.dacl, i, &ace)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    if (!HasPlainLayout(header->AceType)) continue;
    auto* plain = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (plain->Mask == mask && ::EqualSid(&plain->SidStart, check.sid.get())) {
      check.present = true;
      return check;
    }
  }
  return check;
}

}  // namespace

bool GrantFolderAccess(const std::string& path) {
  std::wstring widePath = win32::Widen(path);
  DWORD attributes = ::GetFileAttributesW(widePath.c_str());
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  // Files created in the folder later must carry the entry too, or another user's host could
  // not write the profile's databases: objects inherit it as well as subfolders.
  DWORD inheritance = folder ? (CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE) : 0;

  if (HasAccessEntry(widePath, Trustee::kEveryone, kFullControl).present) return true;
  EntryCheck users = HasAccessEntry(widePath, Trustee::kUsers, kFullControl);
  if (users.present) return true;
  if (users.error != ERROR_SUCCESS) return false;

  EXPLICIT_ACCESS_W access{};
  access.grfAccessPermissions = kFullControl;
  access.grfAccessMode = GRANT_ACCESS;
  access.grfInheritance = inheritance;
  access.Trustee.pMultipleTrustee = nullptr;
  access.Trustee.MultipleTrusteeOperation = NO_MULTIPLE_TRUSTEE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
  access.Trustee.ptstrName = static_cast<LPWSTR>(users.sid.get());

  PACL merged = nullptr;
  if (::SetEntriesInAclW(1, &access, users.dacl, &merged) != ERROR_SUCCESS) return false;
  LocalPtr mergedOwner(merged);
  // The old list lives in the descriptor, which `users` releases only after the merge.
  DWORD applied =
      ::SetNamedSecurityInfoW(widePath.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, merged, nullptr);
  return applied == ERROR_SUCCESS;
}

}  // namespace lx::platform
