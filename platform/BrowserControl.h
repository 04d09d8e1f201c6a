#pragma once
// The web browser control: shows a local page file. The engine behind it
// (engine/libtavrel_browser.so, see BrowserEngine.h) is loaded only when the control
// is first shown; until then Navigate just keeps the address, so a run that
// never shows a page never pays for the engine.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace browser {
struct EngineHost;
class EngineView;
} // namespace browser

class TBrowserControl : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserControl(QWidget *parent = nullptr);
    ~TBrowserControl() override;

    // Points the control at the page file at `path`.
    void Navigate(const QString &path);
    // Loads the page it was pointed at again from its file, so a page
    // rewritten since the last load shows as it now is.
    void Refresh();

    // The stylesheet text that the engine adds to a page file it shows, so
    // that the page's classic scroll-bar colours come out; the owner gives it.
    using PageStyle = std::function<QString(const QString &file)>;
    void SetPageStyle(PageStyle style);

    QString LocationPath() const { return m_path; }
    bool EngineStarted() const { return m_view != nullptr; }

    // The engine library beside the executable; tests load it from the build.
    static QString EngineLibraryPath();
    static void SetEngineLibraryPath(const QString &path);

signals:
    // A page load ended; false when it failed.
    void DocumentComplete(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Pending { Nothing, Load, Reload };
    void StartEngine();
    void StopEngine();
    void Request(Pending what);

    QString m_path;
    Pending m_pending = Pending::Nothing;
    bool m_startQueued = false;
    QString m_failure; // why the engine did not start, shown in the control
    std::unique_ptr<browser::EngineHost> m_host;
    std::unique_ptr<browser::EngineView> m_view;
};
