// The fuzz targets' system: the Windows namespace alone. The code they fuzz asks the system
// for nothing else, and they link none of the host's services.
#include "System.h"
#include "WinPath.h"

#include <stdexcept>

namespace {

class NamespaceSystem final : public ISystem {
  public:
    IClock& Clock() override { throw std::logic_error("no clock here"); }
    IHost& Host() override { throw std::logic_error("no host here"); }
    IDialogs& Dialogs() override { throw std::logic_error("no message boxes here"); }
    IShell& Shell() override { throw std::logic_error("no shell here"); }
    ISound& Sound() override { throw std::logic_error("no sound here"); }
    IRegistry& Registry() override { throw std::logic_error("no registry here"); }
    TNamespace& Namespace() override { return names_; }
    TNativeClasses& NativeClasses() override { throw std::logic_error("no controls here"); }

  private:
    TNamespace names_;
};

} // namespace

ISystem& DefaultSystem() {
    static NamespaceSystem system;
    return system;
}
