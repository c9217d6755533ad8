// The 16 × 16 pictures of the window's buttons, drawn at start-up.
#pragma once

#include <QIcon>

namespace sqlc::app {

class ButtonPictures {
  public:
    static constexpr int kSize = 16;

    static QIcon runSql();       // a green run arrow
    static QIcon runScript();    // a page with a green run arrow
    static QIcon exportHtml();   // a blue globe
    static QIcon exportXml();    // an orange tag
    static QIcon exportExcel();  // a green sheet with an X
    static QIcon exportText();   // a page with text lines
    static QIcon browse();       // an open folder
};

}  // namespace sqlc::app
