#pragma once
// The hall's offer to build the stock directory from the quote service, shown
// while the directory is empty: a line of explanation, the button that starts
// the build, and its progress. A finished build says DirectoryBuilt with the
// file it wrote; a failed one says why in a message box.
#include <QFrame>
#include <memory>
#include <string>

#include "stock_hall/directory_bootstrap.h"

class OwnerDrawButton;
class QLabel;
class QProgressBar;

class DirectoryBootstrapPanel : public QFrame, private BootstrapListener {
    Q_OBJECT
public:
    explicit DirectoryBootstrapPanel(QWidget* parent = nullptr);
    // Stops a build under way.
    ~DirectoryBootstrapPanel() override;

    // Starts the build (the button's click).
    void Build();

Q_SIGNALS:
    // The directory file at path was written whole.
    void DirectoryBuilt(const std::string& path);

private:
    // On the build's thread.
    void BootstrapProgress(int done, int total) override;
    void BootstrapEnded(const BootstrapResult& result) override;
    void Finish(BootstrapResult result);

    QLabel* text_ = nullptr;
    OwnerDrawButton* build_ = nullptr;
    QProgressBar* progress_ = nullptr;
    BootstrapSettings settings_;
    std::unique_ptr<DirectoryBootstrap> bootstrap_;
};
