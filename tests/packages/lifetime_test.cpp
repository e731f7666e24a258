/*
 * Follows components through the lifetime registry, from construction over initialization to
 * disposal, and looks up which objects are live and which types are known. The component types
 * declared here form a small tree, registered during static initialization, and their hooks write
 * to a shared journal that the fixture points at its own list. Registry callbacks write to the
 * same list, so one comparison fixes the order of hooks, object events and registry callbacks.
 * Creating an object runs the construct stage at once, the next frame initializes it, and the
 * disposal of a destroyed object shows after a further step.
 */
#include "packages/lifetime_management/lifetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/world.h"
#include "packages/lifetime_management/lifetime_mono_behaviour.h"
#include "packages/lifetime_management/type_catalog.h"
#include "packages/time_management/updatable.h"
#include "tests/support/world_fixture.h"

namespace fc::Packages::LifetimeManagement {
namespace {

using TimeManagement::IUpdatable;

// Reaches the current test's journal from hooks that know nothing of the fixture. It is null
// between tests, and Note then drops the line.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& line) {
    if (g_journal != nullptr) g_journal->push_back(line);
}

// T may be an interface such as ILifetime that has no name of its own, so the object is cast
// across to Component at run time. An object that is no component gives "?".
template <class T>
std::string NameOf(T& obj) {
    const auto* c = dynamic_cast<const Component*>(&obj);
    return c != nullptr ? c->name() : "?";
}

class Service : public LifetimeMonoBehaviour {
protected:
    void Construct() override { Note("Construct " + name()); }
    void Initialize() override { Note("Initialize " + name()); }
    void Dispose() override { Note("Dispose " + name()); }
};

// Sits one level below Service, which lets the tests tell an exact type match from a search
// through subclasses. It inherits the journal hooks.
class SpecialService : public Service {};

// Reachable along two paths, through its base class and through IUpdatable, so a lookup that
// failed to merge the paths would list it twice.
class TickingService : public LifetimeMonoBehaviour, public IUpdatable {
public:
    void OnUpdate() override {}
};

// Asks for its own destruction from inside the construct stage. It writes no journal lines itself,
// so whatever appears for it comes from the registry.
class ShortLived : public LifetimeMonoBehaviour {
protected:
    void Construct() override { Destroy(&gameObject()); }
};

class Stray : public LifetimeMonoBehaviour {};  // never registered

// Runs as a static initializer, before any test. Each base or interface is registered ahead of the
// types that name it, and the lookup of required types further down expects the classes in this
// same order. The && chain stops at the first registration that returns false.
const bool registered = RegisterLifetimeType<Service, LifetimeMonoBehaviour>() &&
                        RegisterLifetimeType<SpecialService, Service>() && RegisterLifetimeInterface<IUpdatable>() &&
                        RegisterLifetimeType<TickingService, LifetimeMonoBehaviour, IUpdatable>() &&
                        RegisterLifetimeType<ShortLived, LifetimeMonoBehaviour>();

// Runs an action inside a frame, where new objects wait for the next frame to start.
class InFrame : public Component {
public:
    std::function<void()> action;
    void Update() override {
        // The member is emptied before the call, so the action runs once although Update comes
        // every frame.
        if (action) std::exchange(action, nullptr)();
    }
};

class LifetimeTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_journal = &journal;
    }
    // The world is torn down first, because objects disposed on the way still write to the
    // journal; the pointer is cleared before the fixture and its list go away.
    void TearDown() override {
        WorldFixture::TearDown();
        g_journal = nullptr;
    }

    // Writes every stage the registry reports for type T.
    template <class T>
    void Track(const std::string& label) {
        Lifetime::AddConstructedCallback<T>(
            [this, label](T& o) { journal.push_back(label + " constructed " + NameOf(o)); });
        Lifetime::AddInitializedCallback<T>(
            [this, label](T& o) { journal.push_back(label + " initialized " + NameOf(o)); });
        Lifetime::AddDisposedCallback<T>([this, label](T& o) { journal.push_back(label + " disposed " + NameOf(o)); });
    }

    // The action is set before the step, so the helper's first Update finds it.
    void RunInFrame(std::function<void()> action) {
        MakeWith<InFrame>("in frame")->action = std::move(action);
        Step();
    }

    using Lines = std::vector<std::string>;
    Lines journal;
    int count = 0;
};

// Dereferences each pointer, so the list must hold no null.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& objects) {
    std::vector<std::string> names;
    for (T* o : objects) names.push_back(NameOf(*o));
    return names;
}

// ---------------------------------------------------------------- lifecycle

TEST_F(LifetimeTest, StagesRunInOrderAndReachTheRegistry) {
    Track<Service>("registry");
    auto* s = MakeWith<Service>("s");
    s->AddInitialized([this](ILifetimeBase&) { journal.push_back("event initialized"); });
    s->AddDisposed([this](ILifetimeBase&) { journal.push_back("event disposed"); });
    // The two events were added after construction, so they do not appear yet. They are in place
    // for the frame that initializes the object.
    EXPECT_EQ(journal, (Lines{"Construct s", "registry constructed s"}));

    journal.clear();
    // Three frames rather than one, to show that the initialize stage does not repeat.
    Step(3);
    EXPECT_EQ(journal, (Lines{"Initialize s", "event initialized", "registry initialized s"}));
    EXPECT_EQ(Lifetime::GetCached<Service>(), s);

    journal.clear();
    Destroy(&s->gameObject());
    Step();
    // On the way out the order turns round: the object's own Dispose comes last, so listeners
    // still meet an object that has not cleaned up. During initialization its own hook came first.
    EXPECT_EQ(journal, (Lines{"event disposed", "registry disposed s", "Dispose s"}));
    EXPECT_EQ(Lifetime::GetCached<Service>(), nullptr);
}

TEST_F(LifetimeTest, SubscribingAfterAStageCallsAtOnceExactlyOnce) {
    auto* s = MakeWith<Service>("s");
    Step();
    const LifetimeCallback counter([this](ILifetimeBase&) { ++count; });
    s->AddConstructed(counter);
    s->AddInitialized(counter);
    // Both stages are already past, so each subscription is answered immediately: one call for
    // constructed and one for initialized. The later frames and the destruction must add nothing.
    EXPECT_EQ(count, 2);
    Step(3);
    Destroy(&s->gameObject());
    Step();
    EXPECT_EQ(count, 2);
}

TEST_F(LifetimeTest, DestroyedBeforeStartIsConstructedAndDisposedButNeverLive) {
    Track<ILifetime>("registry");
    RunInFrame([] {
        // Created and destroyed inside one Update, so the object never reaches the frame that
        // would have started it.
        Destroy(&GameObject::Create("early")->AddComponent<Service>()->gameObject());
        GameObject::Create("short")->AddComponent<ShortLived>();  // destroys itself while constructing
    });
    // There is no initialized line for either object. "short" has no Construct or Dispose line
    // because its class writes none, and both disposals follow once the two constructions are
    // done.
    EXPECT_EQ(journal, (Lines{"Construct early", "registry constructed early", "registry constructed short",
                              "registry disposed early", "Dispose early", "registry disposed short"}));
    // Two more frames give a wrongly delayed start the chance to show itself in the list of live
    // objects.
    Step(2);
    EXPECT_TRUE(Lifetime::GetCachedList<ILifetime>().empty());
}

// ---------------------------------------------------------------- which callbacks an object reaches

struct RouteCase {
    const char* name;
    std::function<void(int&)> subscribe;  // counts every stage of one type
    std::function<void()> spawn;
    int expected;
};

// Puts the same delegate on all three stages, so an object that lives a full life adds 3. The
// counter is taken by reference and has to outlive the subscriptions.
template <class T>
std::function<void(int&)> CountStagesOf() {
    return [](int& n) {
        const Delegate<T&> hit([&n](T&) { ++n; });
        Lifetime::AddConstructedCallback<T>(hit);
        Lifetime::AddInitializedCallback<T>(hit);
        Lifetime::AddDisposedCallback<T>(hit);
    };
}

template <class T>
std::function<void()> Spawn() {
    // The name must stay "object", since the test finds the object by it in order to destroy it.
    return [] { GameObject::Create("object")->AddComponent<T>(); };
}

class CallbackRoutes : public LifetimeTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CallbackRoutes, ReachTheObjectsOwnTypeAndItsInterfacesOnly) {
    const RouteCase& c = GetParam();
    c.subscribe(count);
    c.spawn();
    // This frame supplies the initialized stage. Without it the object would be disposed before
    // starting and a matching type would count 2, not 3.
    Step();
    Destroy(GameObject::Find("object"));
    Step();
    EXPECT_EQ(count, c.expected) << c.name;
}

// Callbacks match the concrete class and its interfaces, not its base classes: a SpecialService
// adds nothing to Service subscribers. The marker row expects 3 although SpecialService comes to
// ILifetimeBase through its base classes, so inherited interfaces must not be called twice in a
// stage.
INSTANTIATE_TEST_SUITE_P(
    Table, CallbackRoutes,
    ::testing::Values(RouteCase{"its own type", CountStagesOf<Service>(), Spawn<Service>(), 3},
                      RouteCase{"an interface it implements", CountStagesOf<IUpdatable>(), Spawn<TickingService>(), 3},
                      RouteCase{"the lifetime interface", CountStagesOf<ILifetime>(), Spawn<Service>(), 3},
                      RouteCase{"the marker, once a stage", CountStagesOf<ILifetimeBase>(), Spawn<SpecialService>(), 3},
                      RouteCase{"its base class", CountStagesOf<LifetimeMonoBehaviour>(), Spawn<Service>(), 0},
                      RouteCase{"its direct base class", CountStagesOf<Service>(), Spawn<SpecialService>(), 0},
                      RouteCase{"a type derived from it", CountStagesOf<SpecialService>(), Spawn<Service>(), 0}));

// ---------------------------------------------------------------- live objects

struct CachedCase {
    const char* name;
    // Hides the type parameter, so that queries for different types fit in one table.
    std::function<std::vector<std::string>()> query;
    std::vector<std::string> expected;  // breadth-first: one level down before two
};

template <class T>
std::function<std::vector<std::string>()> CachedNames() {
    return [] { return Names(Lifetime::GetCachedList<T>()); };
}

class CachedLists : public LifetimeTest, public ::testing::WithParamInterface<CachedCase> {};

TEST_P(CachedLists, HoldLiveObjectsOfTheTypeAndEveryTypeBelowItOnce) {
    GameObject::Create("one")->AddComponent<Service>();
    GameObject::Create("two")->AddComponent<SpecialService>();
    GameObject::Create("tick")->AddComponent<TickingService>();
    Step();
    std::vector<std::string> names = GetParam().query();
    std::vector<std::string> expected = GetParam().expected;
    if (std::string(GetParam().name).starts_with("interface")) {
        // Several paths lead below an interface; order among them is not the point.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(names, expected) << GetParam().name;
}

// Service and TickingService lie directly under LifetimeMonoBehaviour and SpecialService lies
// under Service. The search therefore gives "one", "tick", "two", although "two" was created
// second.
INSTANTIATE_TEST_SUITE_P(
    Table, CachedLists,
    ::testing::Values(
        CachedCase{"one and two levels down", CachedNames<LifetimeMonoBehaviour>(), {"one", "tick", "two"}},
        CachedCase{"itself and one level down", CachedNames<Service>(), {"one", "two"}},
        CachedCase{"the lowest type", CachedNames<SpecialService>(), {"two"}},
        CachedCase{"interface: implementors", CachedNames<IUpdatable>(), {"tick"}},
        CachedCase{"interface: every live object once", CachedNames<ILifetimeBase>(), {"one", "tick", "two"}},
        CachedCase{"appended to a given list",
                   [] {
                       // Starts with one null entry and gains the three live objects, giving 4, so
                       // the call keeps what the list already held.
                       std::vector<LifetimeMonoBehaviour*> list{nullptr};
                       Lifetime::GetCachedList<LifetimeMonoBehaviour>(list);
                       return std::vector<std::string>{std::to_string(list.size())};
                   },
                   {"4"}}));

TEST_F(LifetimeTest, GetCachedPrefersTheTypeItselfThenSearchesBelow) {
    // A registered type without live objects gives null; an unregistered type throws instead.
    EXPECT_EQ(Lifetime::GetCached<Service>(), nullptr);
    // Created first on purpose, so that preferring "one" below cannot be explained by age.
    auto* two = MakeWith<SpecialService>("two");
    auto* one = MakeWith<Service>("one");
    Step();
    EXPECT_EQ(Lifetime::GetCached<Service>(), one);
    // No object is exactly a LifetimeMonoBehaviour, so the search goes down a level and meets
    // Service before SpecialService.
    EXPECT_EQ(Lifetime::GetCached<LifetimeMonoBehaviour>(), one);
    Destroy(&one->gameObject());
    Step();
    EXPECT_EQ(Lifetime::GetCached<Service>(), two);
    EXPECT_EQ(Lifetime::GetCached<TickingService>(), nullptr);
}

// ---------------------------------------------------------------- subscriptions

struct Recorder {
    std::vector<std::string>* journal;
    void Seen(Service& s) { journal->push_back("seen " + s.name()); }
};

TEST_F(LifetimeTest, AddCallbacksReplaysLiveObjectsAndRemovalTakesTheLastRegistration) {
    MakeWith<Service>("a");
    MakeWith<SpecialService>("b");
    Step();
    journal.clear();
    const Delegate<Service&> init([this](Service& s) { journal.push_back("init " + s.name()); });
    const Delegate<Service&> gone([this](Service& s) { journal.push_back("gone " + s.name()); });
    // The replay covers live objects of subclasses as well, which is why "b" appears here,
    // although a new SpecialService would not reach a Service callback.
    Lifetime::AddCallbacks<Service>(init, gone, true);
    EXPECT_EQ(journal, (Lines{"init a", "init b"}));

    Recorder recorder{&journal};
    Lifetime::AddInitializedCallback<Service>(Delegate<Service&>::Bind(&recorder, &Recorder::Seen));
    Lifetime::AddInitializedCallback<Service>(Delegate<Service&>::Bind(&recorder, &Recorder::Seen));
    Lifetime::RemoveInitializedCallback<Service>(Delegate<Service&>::Bind(&recorder, &Recorder::Seen));
    Lifetime::AddCallbacks<Service>(init, {}, false);
    // Before this call the list holds init, seen, init. Taking out the last init leaves init,
    // seen; taking out the first would leave them the other way round and change the lines
    // expected for "c".
    Lifetime::RemoveCallbacks<Service>(init, {});
    journal.clear();
    MakeWith<Service>("c");
    Step();
    EXPECT_EQ(journal, (Lines{"Construct c", "Initialize c", "init c", "seen c"}));

    Lifetime::RemoveCallbacks<Service>(init, gone);
    journal.clear();
    Destroy(GameObject::Find("a"));
    Step();
    // Just the object's own line is left, so the disposed callback given to the replaying call
    // above is gone too.
    EXPECT_EQ(journal, (Lines{"Dispose a"}));
}

// ---------------------------------------------------------------- the registry itself

TEST_F(LifetimeTest, OneRegistryCreatedOnDemandAndKeptAcrossScenes) {
    // The scene brings a registry of its own, so loading it puts a second one beside the first.
    world().RegisterScene("PackagesLifetimeScene", [] { GameObject::Create("Lifetime")->AddComponent<Lifetime>(); });
    Lifetime* first = &Lifetime::Instance();
    EXPECT_EQ(first->name(), "Lifetime");
    Track<Service>("registry");

    LoadScene("PackagesLifetimeScene");
    // Gives the duplicate a frame to disappear before the registries are counted.
    Step();
    EXPECT_EQ(&Lifetime::Instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<Lifetime>().size(), 1u);
    MakeWith<Service>("after load");
    EXPECT_EQ(journal.back(), "registry constructed after load");  // its callbacks survived too
}

TEST_F(LifetimeTest, RequiredTypesListImplementorsOrTheClassAndItsSubclasses) {
    Lifetime& registry = Lifetime::Instance();
    using Types = std::vector<std::type_index>;
    // The package's own services (the advert controller, ...) are lifetime types
    // too; only this file's types are looked at, in the order listed.
    const Types ours{typeid(LifetimeMonoBehaviour), typeid(Service), typeid(SpecialService), typeid(TickingService),
                     typeid(ShortLived)};
    auto required = [&](std::type_index type) {
        Types list;
        // GetRequiredTypes returns null for an unknown type, so this helper may be used for
        // registered types alone; the assertion below makes sure of that for IUpdatable.
        for (std::type_index t : *registry.GetRequiredTypes(type))
            if (std::find(ours.begin(), ours.end(), t) != ours.end()) list.push_back(t);
        return list;
    };
    ASSERT_NE(registry.GetRequiredTypes(typeid(IUpdatable)), nullptr);
    EXPECT_EQ(required(typeid(IUpdatable)), (Types{typeid(TickingService)}));
    // A class heads its own list and its subclasses follow, whereas the interface above lists its
    // implementors without itself.
    EXPECT_EQ(*registry.GetRequiredTypes(typeid(Service)), (Types{typeid(Service), typeid(SpecialService)}));
    EXPECT_EQ(required(typeid(ILifetime)), ours);
    EXPECT_EQ(registry.GetRequiredTypes(typeid(Stray)), nullptr);
    EXPECT_EQ(TypeCatalog::SimpleName(typeid(SpecialService)), "SpecialService");
}

TEST_F(LifetimeTest, TypesOutsideTheSchemeAreMissingKeys) {
    EXPECT_THROW(Lifetime::AddInitializedCallback<Stray>([](Stray&) {}), std::out_of_range);
    EXPECT_THROW(Lifetime::GetCached<Stray>(), std::out_of_range);
    EXPECT_THROW(Lifetime::GetCachedList<Stray>(), std::out_of_range);
    // Built outside the world so that the registry's entry point can be called directly, with no
    // component creation around it.
    Stray loose;
    EXPECT_THROW(Lifetime::OnConstructed(loose), std::out_of_range);

    // In the world the creation fails loudly; its destruction, which the engine cannot
    // take an exception from, only logs.
    GameObject* go = Make("stray");
    EXPECT_THROW(go->AddComponent<Stray>(), std::out_of_range);
    go->SetActive(false);
    Destroy(go);
    // Destroy takes effect during the step, so the log is read after it.
    Step();
    EXPECT_TRUE(log().Contains("Stray"));
}

}  // namespace
}  // namespace fc::Packages::LifetimeManagement
