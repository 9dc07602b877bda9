/*
 * Runs the building of the stock list from the button's click to its outcome. Build hands this
 * panel as listener to a DirectoryBootstrap; progress and end are reported on the build's thread
 * and go through PostToGui before they touch a widget. Finish drops the bootstrap and shows the
 * result, so bootstrap_ being set is what marks a build as running.
 */
#include "stock_hall/directory_bootstrap_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/post_to_gui.h"

namespace {

QString OfferText() {
    return QStringLiteral(
        "没有股票列表(data/gpid.dat)。可以从行情服务逐一询问沪深两市的代码来建立它。");
}

}  // namespace

DirectoryBootstrapPanel::DirectoryBootstrapPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    text_ = new QLabel(OfferText(), this);
    text_->setWordWrap(true);
    build_ = new OwnerDrawButton(QStringLiteral("建立列表"), this);
    build_->setObjectName(QStringLiteral("buildDirectory"));
    build_->setFixedSize(70, 22);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("buildProgress"));
    progress_->setFixedWidth(160);
    progress_->setVisible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(text_, 1);
    layout->addWidget(progress_);
    layout->addWidget(build_);
    connect(build_, &QPushButton::clicked, this, &DirectoryBootstrapPanel::Build);
}

DirectoryBootstrapPanel::~DirectoryBootstrapPanel() {
    // Ends the build while the panel is still a complete listener; the child widgets go later, in
    // QWidget's destructor.
    bootstrap_.reset();
}

void DirectoryBootstrapPanel::Build() {
    if (bootstrap_) return;
    // Kept in the member because Finish reports the path of these settings.
    settings_ = DefaultBootstrapSettings();
    build_->setEnabled(false);
    // An empty range makes QProgressBar show a busy bar until the first progress report brings a
    // total.
    progress_->setRange(0, 0);
    progress_->setVisible(true);
    text_->setText(QStringLiteral("正在从行情服务建立股票列表……"));
    // The base is private, so the conversion has to happen here, in a member; inside make_unique
    // it would not compile.
    BootstrapListener& listener = *this;
    bootstrap_ = std::make_unique<DirectoryBootstrap>(settings_, listener);
    bootstrap_->Start();
}

void DirectoryBootstrapPanel::BootstrapProgress(int done, int total) {
    PostToGui(this, [this, done, total] {
        progress_->setRange(0, total);
        progress_->setValue(done);
    });
}

void DirectoryBootstrapPanel::BootstrapEnded(const BootstrapResult& result) {
    // The result is captured by value, as the reference need not outlive this call.
    PostToGui(this, [this, result] { Finish(result); });
}

void DirectoryBootstrapPanel::Finish(BootstrapResult result) {
    // The thread has said its last word; it ends on its own.
    bootstrap_.reset();
    build_->setEnabled(true);
    progress_->setVisible(false);
    switch (result.status) {
        case BootstrapResult::kDone:
            text_->setText(QStringLiteral("股票列表已建立:%1只股票。").arg(result.stocks));
            Q_EMIT DirectoryBuilt(settings_.path);
            // Returns so that the count stays on show; the other outcomes fall through to the
            // offer again.
            return;
        case BootstrapResult::kNoAnswer:
            ShowMessage(
                this, QStringLiteral("Quovix"),
                QStringLiteral("行情服务没有回答全部代码,股票列表未建立。请检查网络后再试。"));
            break;
        case BootstrapResult::kCannotWrite:
            ShowMessage(this, QStringLiteral("Quovix"),
                        QStringLiteral("无法写入data/gpid.dat,股票列表未建立。"));
            break;
        case BootstrapResult::kStopped:
            break;
    }
    text_->setText(OfferText());
}
