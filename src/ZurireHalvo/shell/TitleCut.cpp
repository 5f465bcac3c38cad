#include "TitleCut.h"

#include "HalvoType.h"

#include <QGuiApplication>

namespace halvo::shell {

namespace {

// A title shown in one elided line of a crumb (1,120 wide at most) or in two of a sidebar row
// (360 at most) goes out cut to what the widest of them shows: the window takes a script copy of
// it and lays it out on every change, and once a title is cut, typing on at its end leaves the
// cut as it was. Without a window's fonts (the rule tests) it is cut at 600 characters.
struct TitleCut {
    design::TextStyle style;
    double width;
    int lines;
};
constexpr TitleCut crumbCut{design::TextStyle::Caption, 1120, 1};
constexpr TitleCut rowCut{design::TextStyle::Body, 360, 2};

QString cutTitle(const QString &title, const TitleCut &cut)
{
    if (!qGuiApp) {
        constexpr qsizetype most = 600;
        return title.size() > most ? title.left(title.at(most - 1).isHighSurrogate() ? most - 1 : most) : title;
    }
    return design::elideToLines(title, design::font(cut.style), cut.width, cut.lines);
}

} // namespace

QString shownTitle(const QString &title, TitlePlace place, const TitleCuts &before, TitleCuts &kept)
{
    if (title.size() <= 24) // fits either
        return title;
    auto found = kept.find(title);
    if (found == kept.end()) {
        const auto earlier = before.find(title);
        const TitleCut &cut = place == TitlePlace::crumb ? crumbCut : rowCut;
        found = kept.emplace(title, earlier != before.end() ? earlier->second : cutTitle(title, cut)).first;
    }
    return found->second;
}

} // namespace halvo::shell
