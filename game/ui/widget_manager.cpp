/*
 * Keeps widgets in two lists: the stack, and the registry m_pooledWidgets, which Create fills with
 * each new instance whether or not it outlives a pop. Push reuses a registered instance or has
 * Create build one from its database entry; Pop hides a widget, takes it off the stack and, unless
 * it is pooled, hands it to DestroyAfterExit. Both lists hold handles that read as null once their
 * object is gone, so they are checked before use.
 */
#include "game/ui/widget_manager.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Tandril::Widget {

SAURHUNT_REFLECT(WidgetManager) {
    t.Field("m_parent", &WidgetManager::m_parent);
    t.Field("m_stack", &WidgetManager::m_stack);
    t.Field("m_pooledWidgets", &WidgetManager::m_pooledWidgets);
}

namespace {
std::string NameOf(WidgetName id) {
    for (const auto& [name, value] : engine::EnumTraits<WidgetName>::Entries())
        if (value == id) return name;
    return std::to_string(static_cast<int>(id));
}
void Erase(std::vector<engine::Handle<Widget>>& list, const Widget* w) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Handle<Widget>& h) { return h.Get() == w; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

void WidgetManager::Awake() {
    wSingleton<WidgetManager>::Awake();
    engine::GameObject* parent = engine::GameObject::FindWithTag("Parent");
    if (!parent) {
        engine::Log("<color=red>Create new tag Parent & assign it to Canvas(parent):</color>");
        return;
    }
    m_parent = parent;
    m_stack.clear();
}

const WidgetDatabase& WidgetManager::Database() {
    if (!m_database) {
        try {
            m_database = WidgetDatabase::Load();
        } catch (const std::exception& e) {
            engine::Log(std::string("Widgets unavailable: ") + e.what());
            // An empty database is stored even after a failure, so the load is tried once and
            // later lookups simply find nothing.
            m_database = WidgetDatabase{};
            m_databaseBroken = true;
        }
    }
    return *m_database;
}

Widget* WidgetManager::GetPooledWidget(WidgetName kind) const {
    for (const auto& h : m_pooledWidgets)
        if (Widget* w = h.Get(); w && w->Id() == kind) return w;
    return nullptr;
}

// Searches from the top down, so of two stacked widgets of one kind the upper one is returned.
Widget* WidgetManager::GetWidget(WidgetName kind) const {
    for (const auto& h : m_stack)
        if (Widget* w = h.Get(); w && w->Id() == kind) return w;
    return nullptr;
}

Widget* WidgetManager::Create(WidgetName id) {
    const WidgetData* data = Database().Find(id);
    if (!data) {
        // A database that failed to load has said so once already.
        if (!m_databaseBroken)
            engine::Log("Widget " + NameOf(id) + " is not in " + WidgetDatabase::kAsset + "; not pushed");
        return nullptr;
    }
    // A damaged template (its file, or a field of one of its objects) is one line, and the
    // stack stays as it was.
    engine::GameObject* object = nullptr;
    try {
        std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(data->perfabPath);
        object = engine::Instantiate(*prefab);
    } catch (const std::exception& e) {
        engine::Log("Widget " + NameOf(id) + " not pushed: " + e.what());
        return nullptr;
    }
    Widget* widget = object->GetComponent<Widget>();
    if (!widget) widget = object->GetComponentInChildren<Widget>(true);
    if (!widget) {
        engine::Log(data->perfabPath + ": the template of widget " + NameOf(id) +
                    " has no widget; not pushed");
        // The instance already exists in the world and is in neither list, so it is destroyed here
        // rather than left behind.
        engine::Destroy(object);
        return nullptr;
    }
    widget->SetIsPoolOnLoad(data->PoolOnLoad);
    // The database's id replaces the template's own, since GetWidget and GetPooledWidget match on
    // it.
    widget->SetId(id);
    // Registered even when not poolable; DestroyAfterExit takes such a widget out again.
    m_pooledWidgets.push_back(widget);
    return widget;
}

engine::GameObject* WidgetManager::Parent() {
    if (engine::GameObject* parent = m_parent.Get()) return parent;
    engine::GameObject* found = engine::GameObject::FindWithTag("Parent");
    if (!found) return nullptr;
    // A new scene: what lived under the old canvas died with it.
    m_parent = found;
    auto dead = [](const engine::Handle<Widget>& h) { return !h.Get(); };
    std::erase_if(m_stack, dead);
    std::erase_if(m_pooledWidgets, dead);
    return found;
}

void WidgetManager::Push(WidgetName id, bool isPlayHideTween, bool lastActive, bool lastInteractive,
                         bool firstChild) {
    // Comes before the stack is read, because after a scene change it drops the dead entries from
    // both lists.
    engine::GameObject* parent = Parent();
    if (!m_stack.empty())
        if (Widget* top = m_stack.front().Get()) {
            if (!lastActive) top->Hide(isPlayHideTween);
            top->SetInteractive(lastInteractive);
        }
    Widget* widget = GetPooledWidget(id);
    // A registered widget that is not poolable may still be on the stack or playing its exit
    // tween, so a fresh instance is made instead.
    if (!widget || !widget->IsPoolOnLoad()) widget = Create(id);
    if (!widget) return;
    if (parent) {
        widget->transform()->SetParent(parent->transform(), false);
        // The widget already counts among the children here, so with 4 children the last index is
        // 3.
        widget->transform()->SetSiblingIndex(firstChild ? 0 : parent->transform()->childCount() - 1);
    }
    widget->Init();
    widget->Show(true);
    m_stack.insert(m_stack.begin(), widget);
}

// Destroys the widget when the tween in its handler completes, or at once if none is alive. Both
// callers run Hide first, so the handler is read after the exit has begun.
void WidgetManager::DestroyAfterExit(Widget& widget, bool throughWidget) {
    Tweens* tweens = widget.GetTweens();
    m_handler = tweens ? tweens->m_handler : engine::TweenHandle();
    // The callback may run after the widget is already gone; the handle then reads as null, where
    // a raw pointer would dangle.
    engine::Handle<Widget> handle(&widget);
    auto destroy = [this, handle, throughWidget] {
        Widget* w = handle.Get();
        if (!w) return;
        Erase(m_pooledWidgets, w);
        throughWidget ? w->DestroyWidget() : engine::Destroy(w->gameObject());
    };
    if (m_handler.IsAlive())
        m_handler.SetOnComplete(destroy);
    else
        destroy();
}

void WidgetManager::Pop(bool isPlayShowTween) {
    if (m_stack.empty()) {
        engine::Log("<color=red>There is no more Widget in stack:</color>");
        return;
    }
    // The top is still element 0 here, so element 1 is the widget about to be uncovered.
    if (m_stack.size() >= 2)
        if (Widget* next = m_stack[1].Get()) next->Show(isPlayShowTween);
    Widget* top = m_stack.front().Get();
    if (top) {
        top->Hide(true);
        if (!top->IsPoolOnLoad()) DestroyAfterExit(*top, true);
    }
    // Runs even when the top's handle is dead, so a stale entry is still removed.
    m_stack.erase(m_stack.begin());
}

void WidgetManager::Pop(WidgetName id, bool isPlayShowTween) {
    if (m_stack.empty()) {
        engine::Log("<color=red>There is no more item in stack:</color>");
        return;
    }
    if (m_stack.size() >= 2)
        if (Widget* next = m_stack[1].Get()) next->Show(isPlayShowTween);
    Widget* widget = GetWidget(id);
    if (!widget) {
        engine::Log("<color=red>There is no Active Widget by this Id:</color> " + NameOf(id));
        return;
    }
    widget->Hide(true);
    // Unlike the other Pop, this destroys the game object directly and does not go through
    // DestroyWidget.
    if (!widget->IsPoolOnLoad()) DestroyAfterExit(*widget, false);
    Erase(m_stack, widget);
}

void WidgetManager::UpdateWidget(WidgetName kind) {
    if (Widget* w = GetWidget(kind)) w->UpdateWidget();
}

void WidgetManager::UnWindStack() {
    // Create registers each widget it makes, so this list covers the stacked ones as well as those
    // hidden for reuse.
    for (const auto& h : m_pooledWidgets)
        if (Widget* w = h.Get()) w->DestroyWidget();
    m_stack.clear();
    m_pooledWidgets.clear();
}

}  // namespace Tandril::Widget
