#include "Accessibility.h"

#include "Accessible.h"
#include "Controls.h"
#include "Presenter.h"
#include "QtTypes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>

#include <map>
#include <vector>

namespace {

QtHost* gHost = nullptr;

// Whether a screen reader listens, as the toolkit tells it: asked of the toolkit after every
// presented frame, it would go through its platform's accessibility each time.
class Listening final : public QAccessible::ActivationObserver {
  public:
    bool active = false;
    void accessibilityActiveChanged(bool on) override { active = on; }
};
Listening gListening;

// What the form in a host window says of itself now: the screen in front, as one window node.
TAccessible Describe(TWinControl& form) {
    std::vector<TAccessible> nodes;
    form.DescribeAccessible(nodes);
    // A form that already describes itself as a single window is taken as it is; wrapping it too
    // would put a window within a window and shift every path one level down.
    if (nodes.size() == 1 && nodes[0].role == TAccessible::Window) return std::move(nodes[0]);
    TAccessible window;
    window.role = TAccessible::Window;
    window.name = form.SpokenName();
    window.children = std::move(nodes);
    return window;
}

// The node at a path of child indexes below the window node, or null when it is gone.
const TAccessible* At(const TAccessible& window, const std::vector<int>& path) {
    // An empty path yields the window node itself. The result points into the tree passed in, so
    // it lives only as long as that tree does.
    const TAccessible* node = &window;
    for (int i : path) {
        // A path may have been made for an earlier screen with more nodes, so each index is
        // checked against the present children.
        if (i < 0 || i >= static_cast<int>(node->children.size())) return nullptr;
        node = &node->children[std::size_t(i)];
    }
    return node;
}

// The path of the first focused node, empty when none is.
bool FindFocused(const TAccessible& node, std::vector<int>& path) {
    // Depth first, a parent before its children: focus on the first child of the third node gives
    // {2, 0}. The starting node's own focus is not looked at.
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        path.push_back(int(i));
        if (node.children[i].focused || FindFocused(node.children[i], path)) return true;
        // Undoes this step before the next sibling is tried, which is also why the path is empty
        // again after a search that finds nothing.
        path.pop_back();
    }
    return false;
}

QAccessible::Role RoleOf(TAccessible::TRole role) {
    switch (role) {
    case TAccessible::Window:
        return QAccessible::Window;
    case TAccessible::Button:
        return QAccessible::Button;
    case TAccessible::List:
        return QAccessible::List;
    case TAccessible::ListItem:
        return QAccessible::ListItem;
    case TAccessible::Label:
    default:
        return QAccessible::StaticText;
    }
}

class WindowInterface;

// One node of a window's description, found again by its path each time it is asked: the
// program's screens change under it, and a node that is gone says it is no longer valid.
class NodeInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    NodeInterface(WindowInterface& window, std::vector<int> path)
        : window_(window), path_(std::move(path)) {}

    bool isValid() const override;
    // No QObject stands behind a node, so Qt cannot find its interface by object; the window
    // registers it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Qt reaches the press action through this cast. The static_cast matters: the action base
        // sits at another address than the object, and a bare void pointer to the object would be
        // misread.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const std::vector<int>& Path() const { return path_; }

  private:
    // Rebuilds the window's description, so a pointer from an earlier call must not be used after
    // this one.
    const TAccessible* Node() const;
    WindowInterface& window_;
    const std::vector<int> path_;
};

// A host window: the screen in front, named as it is, with its nodes and then the native
// views inside it.
class WindowInterface final : public QAccessibleWidget {
  public:
    explicit WindowInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
    ~WindowInterface() override {
        // The nodes hold a reference to this window, so their interfaces must go before it does.
        for (auto& [path, id] : ids_) QAccessible::deleteAccessibleInterface(id);
    }

    // The description as of now: the screens change between any two questions.
    const TAccessible& Current() const {
        TWinControl* form = gHost ? gHost->FormOf(widget()) : nullptr;
        if (!form) {
            current_ = {};
        } else {
            current_ = Describe(*form);
        }
        // The reference is to one cached tree that the next call overwrites; callers use it at
        // once and keep no pointer into it.
        return current_;
    }
    // The interface of the node at a path, made once and kept while the window lives.
    QAccessibleInterface* NodeAt(const std::vector<int>& path) const {
        auto it = ids_.find(path);
        // The same path gives the same interface each time, so a screen reader can recognise a
        // node it has met before.
        if (it != ids_.end()) return QAccessible::accessibleInterface(it->second);
        auto* node = new NodeInterface(const_cast<WindowInterface&>(*this), path);
        // Registering hands the interface to Qt, which owns it from here; only the id is kept, for
        // finding and deleting it.
        ids_[path] = QAccessible::registerAccessibleInterface(node);
        return node;
    }
    // The screen's rectangle R (its window's own pixels) on the screen.
    QRect OnScreen(const TRect& r) const {
        TWinControl* form = gHost ? gHost->FormOf(widget()) : nullptr;
        if (!form) return QRect();
        const QRect picture = gHost->ScreenRectOf(*form);
        // With factor 2 and the picture's corner at x 100, a left edge of 10 lands at 120 on the
        // screen.
        const TDisplayScale scale{gHost->Factor(), TPoint{picture.x(), picture.y()}};
        return ToQRect(scale.ToHost(r));
    }
    // Tells a screen reader of a focus that moved to another node.
    void Presented() {
        std::vector<int> path;
        if (!FindFocused(Current(), path) || path == focused_) {
            // Forgetting the path when nothing has focus lets the same node be announced again
            // when focus returns to it. An unchanged path is left as it is and sends nothing.
            if (path.empty()) focused_.clear();
            return;
        }
        focused_ = path;
        QAccessibleEvent event(NodeAt(path), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return ToQString(Current().name);
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        return int(Current().children.size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const int own = int(Current().children.size());
        if (index < 0) return nullptr;
        // Described nodes come first, native views after: with three nodes, index 4 is native
        // child 1. childCount and indexOfChild keep to the same order.
        if (index < own) return NodeAt({index});
        return QAccessibleWidget::child(index - own);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (auto* node = dynamic_cast<const NodeInterface*>(child)) {
            // Only a direct child has a path of one index; deeper nodes belong to their own
            // parent, and one that is gone has no index.
            if (node->Path().size() == 1 && node->isValid()) return node->Path()[0];
            return -1;
        }
        const int native = QAccessibleWidget::indexOfChild(child);
        return native < 0 ? -1 : native + int(Current().children.size());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const TAccessible& now = Current();
        for (std::size_t i = 0; i < now.children.size(); ++i)
            if (OnScreen(now.children[i].bounds).contains(x, y)) return NodeAt({int(i)});
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.active = widget()->isActiveWindow();
        return s;
    }

  private:
    mutable TAccessible current_;
    mutable std::map<std::vector<int>, QAccessible::Id> ids_;
    std::vector<int> focused_;
};

const TAccessible* NodeInterface::Node() const {
    // The path names a position, not a particular control: after a change of screen it leads to
    // whatever now stands there.
    return At(window_.Current(), path_);
}

bool NodeInterface::isValid() const {
    return Node() != nullptr;
}

QWindow* NodeInterface::window() const {
    return window_.window();
}

QAccessibleInterface* NodeInterface::parent() const {
    // A top node's parent is the window; otherwise the last index is dropped, so {2, 0} has the
    // parent {2}.
    if (path_.size() <= 1) return &window_;
    return window_.NodeAt(std::vector<int>(path_.begin(), path_.end() - 1));
}

QAccessibleInterface* NodeInterface::child(int index) const {
    const TAccessible* node = Node();
    if (!node || index < 0 || index >= int(node->children.size())) return nullptr;
    std::vector<int> path = path_;
    path.push_back(index);
    return window_.NodeAt(path);
}

int NodeInterface::childCount() const {
    const TAccessible* node = Node();
    return node ? int(node->children.size()) : 0;
}

int NodeInterface::indexOfChild(const QAccessibleInterface* child) const {
    auto* node = dynamic_cast<const NodeInterface*>(child);
    // A child's path is this one plus one index. The length is compared first, so that std::equal
    // never reads past the shorter path.
    if (!node || node->path_.size() != path_.size() + 1 ||
        !std::equal(path_.begin(), path_.end(), node->path_.begin()))
        return -1;
    return node->path_.back();
}

QAccessibleInterface* NodeInterface::childAt(int x, int y) const {
    const TAccessible* node = Node();
    if (!node) return nullptr;
    // The first child containing the point wins. Calling child() replaces the description that
    // node points into, so it comes last, as the return.
    for (std::size_t i = 0; i < node->children.size(); ++i)
        if (window_.OnScreen(node->children[i].bounds).contains(x, y)) return child(int(i));
    return nullptr;
}

QString NodeInterface::text(QAccessible::Text t) const {
    const TAccessible* node = Node();
    if (!node) return {};
    switch (t) {
    case QAccessible::Name:
        return ToQString(node->name);
    case QAccessible::Value:
        return ToQString(node->value);
    default:
        return {};
    }
}

QRect NodeInterface::rect() const {
    const TAccessible* node = Node();
    return node ? window_.OnScreen(node->bounds) : QRect();
}

QAccessible::Role NodeInterface::role() const {
    const TAccessible* node = Node();
    return node ? RoleOf(node->role) : QAccessible::NoRole;
}

QAccessible::State NodeInterface::state() const {
    QAccessible::State s;
    const TAccessible* node = Node();
    if (!node) {
        // A screen reader may still hold a node whose place has gone; it is told so here rather
        // than given a stale state.
        s.invalid = true;
        return s;
    }
    if (node->role == TAccessible::Button) {
        s.focusable = true;
        s.focused = node->focused;
        s.pressed = node->pressed;
    }
    if (node->role == TAccessible::ListItem) {
        s.selectable = true;
        s.selected = node->selected;
    }
    s.readOnly = node->role == TAccessible::Label;
    return s;
}

QStringList NodeInterface::actionNames() const {
    const TAccessible* node = Node();
    // Only a node with something to call offers the press.
    if (!node || !node->press) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void NodeInterface::doAction(const QString& name) {
    // Other action names are ignored, and the node is looked up anew, so a press on one that has
    // gone does nothing.
    if (name != QAccessibleActionInterface::pressAction()) return;
    // The press is a click there: what it does happens in the program's own turn.
    if (const TAccessible* node = Node(); node && node->press) node->press();
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Null leaves the object to Qt's own interfaces. That covers the widgets inside a host window,
    // since FormOf matches top-level windows only.
    if (!gHost || !widget || !gHost->FormOf(widget)) return nullptr;
    return new WindowInterface(widget);
}

} // namespace

void InstallAccessibility(QtHost& host) {
    gHost = &host;
    QAccessible::installFactory(Factory);
    QAccessible::installActivationObserver(&gListening);
    // Asked at once, while the start's own thread sets up the session bus: asked later, once
    // the forms were made, the start was seen to hang in the bus library where there is no
    // bus to connect to (under the sanitizers, on a loaded machine).
    gListening.active = QAccessible::isActive();
}

void AccessibilityPresented(QWidget* window) {
    if (!gHost || !window || !gListening.active) return;
    if (auto* iface = dynamic_cast<WindowInterface*>(QAccessible::queryAccessibleInterface(window)))
        iface->Presented();
}
