#pragma once

#include <QRect>
#include <QWidget>

#include <array>

// The month chart of the play history: a picture of twelve month columns
// over a base line, with dotted guide lines numbered 1 to 12, and one bar per
// month standing on the base line, 225 twips high for each play. Positions are
// twips in the window's client area, where the widget covers the picture and
// the room above it that tall bars reach into.
class MonthChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureLeft = 330;
    static constexpr int kPictureTop = 435;
    static constexpr int kPictureWidth = 9225;
    static constexpr int kPictureHeight = 3045;
    static constexpr int kBarWidth = 660;
    static constexpr int kBaseLine = 3065;  // where the bars stand
    static constexpr int kPlayHeight = 225;  // one play; also the guide-line spacing
    static constexpr int kLoadedTop = 2930;  // empty bars after a load stand here
    static constexpr std::array<int, 12> kBarLefts = {390,  1140, 1875, 2610, 3330, 4050,
                                                      4785, 5520, 6255, 6975, 7695, 8430};

    explicit MonthChart(QWidget* parent = nullptr);

    // Month m's bar (index m - 1) for a count of plays, in window twips.
    static QRect barFor(int index, int plays);
    // The column under the base line that holds month m's label (index m - 1), in window twips.
    static QRect labelColumn(int index);

    // Every bar empty (height 0), its top at `top`.
    void clearBars(int top);
    // Bar index m - 1 drawn for plays[m - 1]; a count of 0 leaves that bar as it is.
    void showPlays(const std::array<int, 12>& plays);

    // Bar `index` as it stands, in window twips.
    QRect bar(int index) const { return bars_[size_t(index)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QRect, 12> bars_;
};
