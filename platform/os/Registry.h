#pragma once
// A read-only view of the system registry. The only thing the front-end reads is the
// command registered for opening ".htm" files; on the host that command is the desktop's
// default opener, xdg-open.
//
// Convention: the command names the opener by the shell's Windows name for it
// ("C:\WINDOWS\XDG-OPEN.EXE" "%1", Shell.h), so that the front-end's own reading of the
// command (which looks for ".EXE") finds the program and the shell knows what to start.
#include "Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

class IRegistry {
  public:
    virtual ~IRegistry() = default;
    // Key paths are "\"-separated below a root, matched without regard to case.
    virtual bool KeyExists(HKEY root, const AnsiString& key) const = 0;
    // The value Name ("" for the key's default value), or nullopt when the key or the
    // value is missing.
    virtual std::optional<AnsiString> ReadValue(HKEY root, const AnsiString& key,
                                                const AnsiString& name) const = 0;
};

// Keys and string values held in memory; a key exists when it or a key below it was set.
class TMemoryRegistry : public IRegistry {
  public:
    void SetValue(HKEY root, const AnsiString& key, const AnsiString& name,
                  const AnsiString& value);
    void AddKey(HKEY root, const AnsiString& key);
    void Clear() { keys_.clear(); }

    bool KeyExists(HKEY root, const AnsiString& key) const override;
    std::optional<AnsiString> ReadValue(HKEY root, const AnsiString& key,
                                        const AnsiString& name) const override;

  private:
    // (root, upper-case key) -> upper-case value name -> value
    std::map<std::pair<HKEY, AnsiString>, std::map<AnsiString, AnsiString>> keys_;
};

// The host's registry: ".htm" and ".html" are "htmlfile", whose open command runs
// OpenerHostPath (xdg-open from PATH unless given). With no opener there is no ".htm"
// registration at all.
std::unique_ptr<IRegistry> CreateDesktopRegistry();
std::unique_ptr<IRegistry> CreateDesktopRegistry(const std::optional<std::string>& openerHostPath);

// The system's registry (System.h): the desktop's in the program.
IRegistry& RegistryService();

// The class library's registry object, reading only.
class TRegistry {
  public:
    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root);
    // Opens Key, relative to the open key unless it begins with "\". Never creates a key,
    // whatever CanCreate says: the view is read-only.
    bool OpenKey(const AnsiString& key, bool canCreate);
    bool OpenKeyReadOnly(const AnsiString& key) { return OpenKey(key, false); }
    bool KeyExists(const AnsiString& key) const;
    void CloseKey() { current_.reset(); }
    // The open key's path, empty when none is open.
    AnsiString CurrentPath() const { return current_.value_or(AnsiString()); }
    bool ValueExists(const AnsiString& name) const;
    // The value of the open key; empty when it or the key is missing.
    AnsiString ReadString(const AnsiString& name) const;

  private:
    AnsiString Resolve(const AnsiString& key) const;

    HKEY root_ = HKEY_CURRENT_USER;
    std::optional<AnsiString> current_;
};
