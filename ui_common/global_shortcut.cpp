/*
 * Turns one key sequence into an activation signal by whichever way works: the X11 grab if it was
 * available at construction, otherwise a portal object made on first need. SetKey gives up what
 * was held, then settles the mechanism at once on X11 or leaves it at kAsking until the portal's
 * Bound signal arrives. While no mechanism is in use, why_ holds the reason that Describe shows.
 */
#include "ui_common/global_shortcut.h"

#include <QTimer>

#include "ui_common/portal_shortcut.h"
#include "ui_common/shortcut_keys.h"
#include "ui_common/x11_key_grab.h"

namespace {

// The shortcut of the program; one at a time.
const GlobalShortcut* programShortcut = nullptr;

}  // namespace

GlobalShortcut::GlobalShortcut(QObject* parent) : QObject(parent) {
    programShortcut = this;
    // The key press arrives inside the event dispatch: act after it.
    if (X11KeyGrab::Available())
        grab_ = std::make_unique<X11KeyGrab>(
            [this] { QTimer::singleShot(0, this, &GlobalShortcut::Activated); });
}

GlobalShortcut::~GlobalShortcut() {
    // A later instance may have taken the pointer over, so it is cleared only by its current
    // holder.
    if (programShortcut == this) programShortcut = nullptr;
}

QString GlobalShortcut::DescribeProgramShortcut() {
    return programShortcut == nullptr ? QString() : programShortcut->Describe();
}

void GlobalShortcut::SetKey(const QKeySequence& key, const QString& description) {
    // Both ways are released before the key is checked, so an empty or refused key leaves nothing
    // of the one before active.
    if (grab_ != nullptr) grab_->Release();
    if (portal_ != nullptr) portal_->Release();
    why_.clear();
    if (key.isEmpty()) {
        why_ = QStringLiteral("未设置");
        Use(Mechanism::kNone);
        return;
    }
    const std::optional<QKeyCombination> usable = UsableShortcut(key);
    if (!usable) {
        why_ = QStringLiteral("须含 Ctrl、Alt 或 Win 键");
        Use(Mechanism::kNone);
        return;
    }
    if (grab_ != nullptr) {
        if (grab_->Grab(*usable)) {
            Use(Mechanism::kX11Grab);
        } else {
            why_ = QStringLiteral("已被其他程序占用");
            Use(Mechanism::kNone);
        }
        return;
    }
    // Made once and kept, so its signals are connected a single time; later keys just bind again.
    if (portal_ == nullptr) {
        portal_ = new PortalShortcut(this);
        connect(portal_, &PortalShortcut::Activated, this, &GlobalShortcut::Activated);
        connect(portal_, &PortalShortcut::Bound, this, [this](bool bound) {
            if (!bound) why_ = QStringLiteral("桌面不提供全局快捷键");
            Use(bound ? Mechanism::kPortal : Mechanism::kNone);
        });
    }
    // Set before Bind, which can emit Bound(false) at once when there is no session bus; in the
    // other order kAsking would overwrite that outcome.
    Use(Mechanism::kAsking);
    portal_->Bind(description, PortalTriggerOf(*usable));
}

void GlobalShortcut::Use(Mechanism mechanism) {
    if (mechanism == inUse_) return;
    inUse_ = mechanism;
    Q_EMIT MechanismChanged();
}

QString GlobalShortcut::Describe() const {
    switch (inUse_) {
        case Mechanism::kX11Grab:
            return QStringLiteral("X11 全局热键");
        case Mechanism::kPortal:
            return QStringLiteral("桌面全局快捷键服务");
        case Mechanism::kAsking:
            return QStringLiteral("正在向桌面申请快捷键");
        case Mechanism::kNone:
            break;
    }
    return QStringLiteral("仅托盘菜单(") + why_ + QStringLiteral(")");
}
