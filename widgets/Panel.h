#pragma once
// A panel with the platform's two bevels: the outer edge raised, the inner
// one as chosen, each one pixel wide.

#include <QFrame>

enum class TBevel { None, Lowered, Raised };

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    void SetBevelOuter(TBevel bevel);
    void SetBevelInner(TBevel bevel);
    TBevel BevelOuter() const { return m_outer; }
    TBevel BevelInner() const { return m_inner; }
    // The background, drawn inside the bevels.
    void SetColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBevel m_outer = TBevel::Raised;
    TBevel m_inner = TBevel::None;
};
