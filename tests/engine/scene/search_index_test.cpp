// Searches by type, tag and name answer from the world's index; these tests hold the
// index to what a walk over every object would find, through creation,
// activation, enabling, re-tagging, re-parenting and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

// What the searches must return, found the slow way.
template <class T>
std::vector<T*> WalkForType() {
    std::vector<T*> out;
    for (Component* c : World::Get().components())
        if (c->isActiveAndEnabled())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

GameObject* WalkForName(const std::string& name) {
    for (const auto& go : World::Get().objects())
        if (go->activeInHierarchy() && !go->destroyRequested() && go->name() == name) return go.get();
    return nullptr;
}

std::vector<GameObject*> WalkForTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& go : World::Get().objects())
        if (go->activeInHierarchy() && !go->destroyRequested() && go->tag() == tag) out.push_back(go.get());
    return out;
}

class SearchIndexTest : public test::WorldFixture {
protected:
    void ExpectSameAsWalk(const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(FindObjectsOfType<Base>(), WalkForType<Base>());
        EXPECT_EQ(FindObjectsOfType<Derived>(), WalkForType<Derived>());
        EXPECT_EQ(FindObjectsOfType<Other>(), WalkForType<Other>());
        const auto bases = WalkForType<Base>();
        EXPECT_EQ(FindObjectOfType<Base>(), bases.empty() ? nullptr : bases.front());
        for (const std::string name : {"a", "b", "c"}) EXPECT_EQ(GameObject::Find(name), WalkForName(name)) << name;
        for (const std::string tag : {"Untagged", "red", "blue"}) {
            EXPECT_EQ(GameObject::FindGameObjectsWithTag(tag), WalkForTag(tag)) << tag;
            const auto tagged = WalkForTag(tag);
            EXPECT_EQ(GameObject::FindWithTag(tag), tagged.empty() ? nullptr : tagged.front()) << tag;
        }
    }
};

// Every kind of change, in a long seeded mix, with the searches checked after
// each change and again after the frame that carries out destruction.
TEST_F(SearchIndexTest, MatchesAWalkOfTheSceneThroughEveryKindOfChange) {
    std::mt19937 rng(7);
    std::vector<Ref<GameObject>> made;
    const auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8 && !made.empty(); ++tries)
            if (GameObject* go = made[rng() % made.size()].get()) return go;
        return nullptr;
    };
    const char* tags[] = {"Untagged", "red", "blue"};
    for (int i = 0; i < 600; ++i) {
        const int op = static_cast<int>(rng() % 9);
        GameObject* go = pick();
        std::string what = "step " + std::to_string(i) + " op " + std::to_string(op);
        switch (op) {
            case 0: {  // a new object with a component or two, sometimes under another
                GameObject* fresh = Make(std::string(1, static_cast<char>('a' + rng() % 3)));
                const int kind = static_cast<int>(rng() % 3);
                if (kind == 0) fresh->AddComponent<Base>();
                if (kind == 1) fresh->AddComponent<Derived>();
                if (kind != 0) fresh->AddComponent<Other>();
                if (go != nullptr && rng() % 2 == 0) fresh->transform().SetParent(&go->transform());
                made.emplace_back(fresh);
                break;
            }
            case 1:
                if (go) go->SetActive(!go->activeSelf());
                break;
            case 2:
                if (go && go->components().size() > 1) {
                    Component* c = go->components()[1 + rng() % (go->components().size() - 1)].get();
                    c->setEnabled(!c->enabled());
                }
                break;
            case 3:
                if (go) go->setTag(tags[rng() % 3]);
                break;
            case 4:
                if (GameObject* parent = pick(); go && parent && rng() % 3 != 0)
                    go->transform().SetParent(&parent->transform());
                else if (go)
                    go->transform().SetParent(nullptr);
                break;
            case 5:
                if (go) Destroy(*go);
                break;
            case 6:
                if (go && go->components().size() > 1)
                    Destroy(go->components()[1 + rng() % (go->components().size() - 1)].get());
                break;
            case 7:
                if (go) go->AddComponent<Base>();
                break;
            case 8:
                if (go) go->setName(std::string(1, static_cast<char>('a' + rng() % 3)));
                break;
        }
        ExpectSameAsWalk(what);
        if (i % 5 == 0) {
            Step();
            ExpectSameAsWalk(what + " after the frame");
        }
        if (HasFailure()) return;
    }
}

// While a scene is cleared, each object's OnDestroy searches and changes what
// is left (re-tags, renames, hides and shows objects, makes new ones), and the
// searches must answer as a walk does: objects on their way out are gone from
// the tag and name searches at once, their components as each is destroyed
// (those of the object being destroyed now are still there for its OnDestroy).
class Churn : public Component {
public:
    std::function<void(GameObject&)> onDestroy;
    void OnDestroy() override {
        if (onDestroy) onDestroy(gameObject());
    }
};

template <class T>
std::vector<T*> WalkForTypeInAClear(const GameObject& current) {
    std::vector<T*> out;
    for (T* t : WalkForType<T>())
        if (!t->gameObject().destroyRequested() || &t->gameObject() == &current) out.push_back(t);
    return out;
}

TEST_F(SearchIndexTest, SearchesDuringASceneClearAnswerAsAWalkDoes) {
    std::mt19937 rng(11);
    const char* tags[] = {"Untagged", "red", "blue"};
    std::vector<Ref<GameObject>> made;
    int checks = 0;
    const auto expect = [&](const GameObject& current, const std::string& when) {
        SCOPED_TRACE(when + ", check " + std::to_string(checks));
        EXPECT_EQ(FindObjectsOfType<Base>(), WalkForTypeInAClear<Base>(current));
        EXPECT_EQ(FindObjectsOfType<Other>(), WalkForTypeInAClear<Other>(current));
        const auto bases = WalkForTypeInAClear<Base>(current);
        EXPECT_EQ(FindObjectOfType<Base>(), bases.empty() ? nullptr : bases.front());
        for (const std::string name : {"a", "b", "c"}) EXPECT_EQ(GameObject::Find(name), WalkForName(name)) << name;
        for (const std::string tag : tags) EXPECT_EQ(GameObject::FindGameObjectsWithTag(tag), WalkForTag(tag)) << tag;
    };
    const auto churn = [&](GameObject& current) {
        ++checks;
        expect(current, "in the clear");
        if (checks == 1) {  // one still to go hides, takes a new tag and name, and shows again
            GameObject& last = *made.back();
            last.SetActive(false);
            last.setTag(last.tag() == "red" ? "blue" : "red");
            last.setName(last.name() == "a" ? "b" : "a");
            last.SetActive(true);
            expect(current, "after hiding, re-tagging and showing one");
        }
        for (int k = 0; k < 3; ++k) {
            GameObject* go = made[rng() % made.size()].get();
            if (go == nullptr) continue;
            switch (rng() % 4) {
                case 0:
                    go->setTag(tags[rng() % 3]);
                    break;
                case 1:
                    go->setName(std::string(1, static_cast<char>('a' + rng() % 3)));
                    break;
                case 2:
                    go->SetActive(!go->activeSelf());
                    break;
                case 3:
                    GameObject::Create("b")->AddComponent<Base>();
                    break;
            }
        }
        expect(current, "after its changes");
    };
    for (int i = 0; i < 60; ++i) {
        GameObject* go = Make(std::string(1, static_cast<char>('a' + rng() % 3)));
        go->setTag(tags[rng() % 3]);
        if (rng() % 2 == 0) go->AddComponent<Derived>();
        go->AddComponent<Other>();
        go->AddComponent<Churn>()->onDestroy = churn;
        if (i > 0 && rng() % 3 == 0) go->transform().SetParent(&made[rng() % made.size()]->transform());
        made.emplace_back(go);
    }
    world().RegisterScene("Next", [] { GameObject::Create("a")->AddComponent<Base>(); });
    world().LoadSceneNow("Next");
    EXPECT_GT(checks, 20);
    ExpectSameAsWalk("after the clear");
    Step();
    ExpectSameAsWalk("a frame later");
}

// A type first searched for while none of its components is listed, and one
// whose components were all hidden before the first search.
TEST_F(SearchIndexTest, TypesMetBeforeOrAfterTheirFirstSearch) {
    EXPECT_TRUE(FindObjectsOfType<Derived>().empty());
    GameObject* hidden = Make("hidden");
    auto* early = hidden->AddComponent<Other>();
    hidden->SetActive(false);
    EXPECT_TRUE(FindObjectsOfType<Other>().empty());
    auto* derived = MakeWith<Derived>("d");
    EXPECT_EQ(FindObjectsOfType<Derived>(), std::vector<Derived*>{derived});
    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{derived});
    auto* later = MakeWith<Other>("later");
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectsOfType<Other>(), (std::vector<Other*>{early, later}));  // creation order, not activation
}

TEST_F(SearchIndexTest, RevisionRisesOnJoinLeaveAndMarkedChangeOnly) {
    auto* a = MakeWith<Other>("a");
    const auto r0 = world().Revision<Other>();
    EXPECT_EQ(world().Revision<Other>(), r0);
    a->MarkChanged();
    const auto r1 = world().Revision<Other>();
    EXPECT_GT(r1, r0);
    a->gameObject().SetActive(false);
    const auto r2 = world().Revision<Other>();
    EXPECT_GT(r2, r1);
    a->MarkChanged();  // not listed: nothing shown has changed
    EXPECT_EQ(world().Revision<Other>(), r2);
    MakeWith<Base>("unrelated");
    EXPECT_EQ(world().Revision<Other>(), r2);
    const auto h = world().hierarchyRevision();
    a->gameObject().setName("renamed");
    EXPECT_GT(world().hierarchyRevision(), h);
}

TEST_F(SearchIndexTest, ALabelMarksItselfChangedOnlyWhenItsStringChanges) {
    auto* label = MakeWith<Text>("label");
    label->text = "Time: 1:00";
    const auto r = world().Revision<Text>();
    label->text = std::string("Time: 1:00");
    EXPECT_EQ(world().Revision<Text>(), r);
    label->text = "Time: 0:59";
    EXPECT_GT(world().Revision<Text>(), r);
    EXPECT_EQ(label->text, "Time: 0:59");
    EXPECT_EQ(std::string(label->text), "Time: 0:59");
}

}  // namespace
}  // namespace fc
