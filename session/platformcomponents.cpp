// The vendor components of UniVerse, UniData, D3 and jBASE are Windows
// automation components. On this platform none of them exists, so each
// family's factory answers "not available"; a bridge to a real component
// would replace the factory, not the session logic.

#include "componenterror.h"
#include "d3component.h"
#include "jrcscomponent.h"
#include "uocomponent.h"

namespace {

const QString kNotRegistered = QStringLiteral("Class not registered");

class UnavailableUOFactory : public IUOComponentFactory {
public:
    std::unique_ptr<IUOSession> CreateObject(const QString&) override
    {
        throw TComponentError(kNotRegistered);
    }
};

class UnavailableD3Library : public ID3ClassLibrary {
public:
    std::unique_ptr<ID3Environment> CreateEnvironment() override { throw TComponentError(kNotRegistered); }
    std::shared_ptr<ID3DynamicArray> CreateDynamicArray() override { throw TComponentError(kNotRegistered); }
    bool CanCreateAutomationObject(const QString&) override { return false; }
};

class UnavailablejComponent : public IjComponent {
public:
    std::unique_ptr<IjConnection> CreateConnection() override { throw TComponentError(kNotRegistered); }
    std::shared_ptr<IjDynArray> CreateDynArray() override { throw TComponentError(kNotRegistered); }
};

} // namespace

std::shared_ptr<IUOComponentFactory> PlatformUOComponentFactory()
{
    return std::make_shared<UnavailableUOFactory>();
}
std::shared_ptr<ID3ClassLibrary> PlatformD3ClassLibrary() { return std::make_shared<UnavailableD3Library>(); }
std::shared_ptr<IjComponent> PlatformjComponent() { return std::make_shared<UnavailablejComponent>(); }
