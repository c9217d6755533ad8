// The schema list beside the pages: the database's tables, views,
// procedures, triggers, generators and domains in groups, each table's
// columns and each procedure's parameters under it (made when the item is
// opened, so a thousand tables cost nothing until looked at). A double click
// hands the name, quoted when it must be, to the SQL editor; the context
// menu and the buttons ask for an object's definition or a new reading.
#pragma once

#include <QWidget>

#include "db/SchemaCatalog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sqlc::app {

class SchemaPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SchemaPanel(QWidget* parent = nullptr);

    // Shows what was read; the groups that were open stay open.
    void setSchema(db::Schema schema);
    // Empties the list with a line saying why ("Okunuyor…", an error).
    void showNotice(const QString& text);
    const db::Schema& schema() const { return schema_; }
    QTreeWidget* tree() const { return tree_; }

    // The object of the current item (its column's object for a column).
    bool currentObject(db::SchemaKind& kind, std::string& name) const;
    // The name of the current item as a statement writes it.
    QString currentName() const;

  signals:
    void nameChosen(const QString& quotedName);
    void definitionWanted(db::SchemaKind kind, const std::string& name);
    void refreshWanted();

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void fillChildren(QTreeWidgetItem* item);
    void applyFilter(const QString& text);
    void askDefinition();

    QLineEdit* filter_;
    QTreeWidget* tree_;
    QPushButton* refresh_;
    QPushButton* definition_;
    db::Schema schema_;
};

}  // namespace sqlc::app
