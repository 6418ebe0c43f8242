/*
 * Answers registry reads from a table in memory. TRegistry is the program's cursor: it keeps a
 * root and an open key, resolves names against them and asks RegistryService(). TMemoryRegistry
 * holds the keys and values, and DesktopRegistry fills one at construction and then only reads it.
 * Key and value names are put in upper case on both storing and lookup, so case does not matter.
 */
#include "Registry.h"

#include "System.h"

#include "Shell.h"
#include "SysUtils.h"
#include "WinPath.h"

namespace {

// Upper case, "\"-separated, no empty components.
AnsiString NormalKey(const AnsiString& key) {
    AnsiString out;
    std::size_t i = 0;
    while (i < key.size()) {
        while (i < key.size() && key[i] == '\\') ++i;
        std::size_t start = i;
        while (i < key.size() && key[i] != '\\') ++i;
        // The separator is added only between components: "\Software\\Foo\" becomes
        // "SOFTWARE\FOO".
        if (i > start) out += (out.empty() ? "" : "\\") + key.substr(start, i - start);
    }
    return AnsiUpperCase(out);
}

class DesktopRegistry final : public IRegistry {
  public:
    explicit DesktopRegistry(bool haveOpener) {
        // Without an opener the table stays empty, so a program looking for the handler of .htm
        // finds none.
        if (!haveOpener) return;
        keys_.SetValue(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile");
        keys_.SetValue(HKEY_CLASSES_ROOT, ".html", "", "htmlfile");
        keys_.SetValue(HKEY_CLASSES_ROOT, "htmlfile", "", "HTML Document");
        keys_.SetValue(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "",
                       "\"" + AnsiString(kOpenerProgram) + "\" \"%1\"");
    }

    bool KeyExists(HKEY root, const AnsiString& key) const override {
        return keys_.KeyExists(root, key);
    }
    std::optional<AnsiString> ReadValue(HKEY root, const AnsiString& key,
                                        const AnsiString& name) const override {
        return keys_.ReadValue(root, key, name);
    }

  private:
    TMemoryRegistry keys_;
};

} // namespace

void TMemoryRegistry::SetValue(HKEY root, const AnsiString& key, const AnsiString& name,
                               const AnsiString& value) {
    AddKey(root, key);
    // An empty value name is the key's default value.
    keys_[{root, NormalKey(key)}][AnsiUpperCase(name)] = value;
}

void TMemoryRegistry::AddKey(HKEY root, const AnsiString& key) {
    AnsiString k = NormalKey(key);
    // Creates the parents first: "A\B\C" adds "A" and "A\B", so that each can be opened by itself.
    // Indexing the map leaves an existing key's values as they were.
    for (std::size_t p = k.find('\\'); p != AnsiString::npos; p = k.find('\\', p + 1))
        keys_[{root, k.substr(0, p)}];
    keys_[{root, k}];
}

bool TMemoryRegistry::KeyExists(HKEY root, const AnsiString& key) const {
    AnsiString k = NormalKey(key);
    // The empty key is the root itself, which exists even when nothing is stored.
    return k.empty() || keys_.count({root, k}) > 0;
}

std::optional<AnsiString> TMemoryRegistry::ReadValue(HKEY root, const AnsiString& key,
                                                     const AnsiString& name) const {
    auto k = keys_.find({root, NormalKey(key)});
    if (k == keys_.end()) return std::nullopt;
    auto v = k->second.find(AnsiUpperCase(name));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
}

std::unique_ptr<IRegistry> CreateDesktopRegistry() {
    return CreateDesktopRegistry(FindHostProgram("xdg-open"));
}

std::unique_ptr<IRegistry> CreateDesktopRegistry(const std::optional<std::string>& openerHostPath) {
    // Only the presence of a path counts; the registered command names kOpenerProgram, not this
    // path.
    return std::make_unique<DesktopRegistry>(openerHostPath.has_value());
}

IRegistry& RegistryService() {
    return System().Registry();
}

void TRegistry::SetRootKey(HKEY root) {
    root_ = root;
    // The open key was a path under the former root and means nothing under the new one.
    CloseKey();
}

AnsiString TRegistry::Resolve(const AnsiString& key) const {
    bool absolute = !key.empty() && key[0] == '\\';
    // A leading backslash makes the key start from the root. Otherwise it is taken below the open
    // key: with "SOFTWARE" open, "Foo" gives "SOFTWARE\FOO".
    if (absolute || !current_ || current_->empty()) return NormalKey(key);
    return NormalKey(*current_ + "\\" + key);
}

bool TRegistry::OpenKey(const AnsiString& key, bool /*canCreate*/) {
    AnsiString path = Resolve(key);
    // A missing key is not created, whatever the second argument says, and the key that was open
    // stays open.
    if (!RegistryService().KeyExists(root_, path)) return false;
    current_ = path;
    return true;
}

bool TRegistry::KeyExists(const AnsiString& key) const {
    return RegistryService().KeyExists(root_, Resolve(key));
}

bool TRegistry::ValueExists(const AnsiString& name) const {
    return current_ && RegistryService().ReadValue(root_, *current_, name).has_value();
}

AnsiString TRegistry::ReadString(const AnsiString& name) const {
    if (!current_) return {};
    // A missing value and an empty one both read as an empty string; ValueExists tells them apart.
    return RegistryService().ReadValue(root_, *current_, name).value_or(AnsiString());
}
