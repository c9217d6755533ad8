// Groups, objects and their columns in a tree; a filter over the names.
#include "app/SchemaPanel.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/QtText.h"

namespace sqlc::app {

namespace {

// Item data: what the item is and where its object lies in the schema.
constexpr int kRoleKind = Qt::UserRole;       // a SchemaKind, or one of the two below
// For a column this slot holds the bare name as text instead of an index.
constexpr int kRoleIndex = Qt::UserRole + 1;  // index in its kind's list
// Both are negative so that one test, kind < 0, tells groups and columns from objects. An item
// without kRoleKind would read as 0 and pass for an object, so each item made here sets it.
constexpr int kGroup = -1;
constexpr int kColumn = -2;

struct Group {
    db::SchemaKind kind;
    const char* caption;
};
// The order here is the order in the tree. setSchema remembers open groups by position, which
// works because this list is the same at each reading.
constexpr Group kGroups[] = {
    {db::SchemaKind::Table, "Tablolar"},         {db::SchemaKind::View, "Görünümler"},
    {db::SchemaKind::Procedure, "Prosedürler"},  {db::SchemaKind::Trigger, "Tetikleyiciler"},
    {db::SchemaKind::Generator, "Üreteçler"},    {db::SchemaKind::Domain, "Alan tipleri"},
};

// A computed column shows its expression in place of its type. A type INTEGER with notNull gives
// "INTEGER NOT NULL"; a computed source (A + B) gives "COMPUTED BY (A + B)".
QString columnKind(const db::SchemaColumn& c) {
    QString text = fromUtf8(c.computedSource.empty() ? c.type : "COMPUTED BY " + c.computedSource);
    if (c.notNull) text += " NOT NULL";
    return text;
}

}  // namespace

// The widgets are made without a parent; adding them to the layouts makes them children of the
// panel, which then deletes them. The signals are connected last, once all the widgets they use
// exist.
SchemaPanel::SchemaPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("SchemaPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    filter_ = new QLineEdit;
    filter_->setObjectName("SchemaFilter");
    filter_->setPlaceholderText(QString::fromUtf8("Ada göre süz…"));
    filter_->setClearButtonEnabled(true);
    layout->addWidget(filter_);
    tree_ = new QTreeWidget;
    tree_->setObjectName("SchemaTree");
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({"Ad", QString::fromUtf8("Tür")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->setUniformRowHeights(true);
    // A double click on an object hands its name over and leaves it as it is.
    tree_->setExpandsOnDoubleClick(false);
    layout->addWidget(tree_, 1);
    auto* buttons = new QHBoxLayout;
    refresh_ = new QPushButton("Yenile");
    refresh_->setObjectName("SchemaRefresh");
    refresh_->setToolTip(QString::fromUtf8("Nesneleri veritabanından yeniden okur"));
    definition_ = new QPushButton(QString::fromUtf8("Tanım"));
    definition_->setObjectName("SchemaDefinition");
    definition_->setToolTip(QString::fromUtf8("Seçili nesnenin tanımını (DDL) gösterir"));
    buttons->addWidget(refresh_);
    buttons->addWidget(definition_);
    layout->addLayout(buttons);

    // Also emitted when code expands an item. For a group fillChildren returns at once, as its
    // objects are already there.
    connect(tree_, &QTreeWidget::itemExpanded, this, &SchemaPanel::fillChildren);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Expanding on double click is switched off for the whole tree, so groups are opened and
        // closed by hand here.
        if (item->data(0, kRoleKind).toInt() == kGroup) {
            item->setExpanded(!item->isExpanded());
            return;
        }
        emit nameChosen(currentName());
    });
    connect(filter_, &QLineEdit::textChanged, this, &SchemaPanel::applyFilter);
    connect(refresh_, &QPushButton::clicked, this, &SchemaPanel::refreshWanted);
    connect(definition_, &QPushButton::clicked, this, &SchemaPanel::askDefinition);
}

// The line is marked as a group, so currentName and currentObject find nothing in it, and its
// flags keep it from being selected. schema_ is left alone and still holds the last schema set.
void SchemaPanel::showNotice(const QString& text) {
    tree_->clear();
    auto* item = new QTreeWidgetItem(tree_, {text});
    item->setData(0, kRoleKind, kGroup);
    item->setFlags(Qt::ItemIsEnabled);
}

void SchemaPanel::setSchema(db::Schema schema) {
    // Groups the user had open stay open.
    std::vector<int> open;
    // Must run before clear, which deletes the items asked here.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        if (tree_->topLevelItem(i)->isExpanded()) open.push_back(i);
    // The items find their objects by index in schema_, so the old items are cleared right after
    // it is replaced.
    schema_ = std::move(schema);
    tree_->clear();
    for (const Group& g : kGroups) {
        const auto& objects = schema_.of(g.kind);
        auto* group = new QTreeWidgetItem(
            tree_, {QString::fromUtf8("%1 (%2)").arg(QString::fromUtf8(g.caption)).arg(objects.size())});
        group->setData(0, kRoleKind, kGroup);
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(objects.size()));
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const db::SchemaObject& o = objects[i];
            QString kind;
            // A trigger's second column names its relation and its event, as in "ORDERS · BEFORE
            // INSERT"; without a relation the event stands alone.
            if (o.kind == db::SchemaKind::Trigger)
                kind = fromUtf8(o.relation.empty() ? o.event : o.relation + " · " + o.event);
            if (o.kind == db::SchemaKind::Domain) kind = fromUtf8(o.event);
            auto* item = new QTreeWidgetItem({fromUtf8(o.name), kind});
            item->setData(0, kRoleKind, static_cast<int>(o.kind));
            item->setData(0, kRoleIndex, static_cast<int>(i));
            // The item has no children yet, so Qt would draw no arrow and the user could not open
            // it; this forces the arrow, and opening makes the columns.
            if (!o.columns.empty()) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            items.push_back(item);
        }
        // The objects are added in one call, so the tree handles one insertion per group instead
        // of one per object. The group owns them from here on.
        group->addChildren(items);
    }
    // Done after the groups are filled, since there is nothing to open in an empty one.
    for (int i : open)
        if (i < tree_->topLevelItemCount()) tree_->topLevelItem(i)->setExpanded(true);
    // With no group open before, as on the first reading, the first one is opened.
    if (open.empty() && tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setExpanded(true);
    // New items start visible, so a filter still in the box has to be applied again.
    applyFilter(filter_->text());
}

// Makes the columns when an object is first opened. Later openings find children and return, so
// nothing is added twice. The item's kind picks the list in schema_ and its index the object; an
// index outside the list adds nothing.
void SchemaPanel::fillChildren(QTreeWidgetItem* item) {
    const int kind = item->data(0, kRoleKind).toInt();
    if (kind < 0 || item->childCount() > 0) return;
    const auto& objects = schema_.of(static_cast<db::SchemaKind>(kind));
    const int index = item->data(0, kRoleIndex).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return;
    const bool procedure = kind == static_cast<int>(db::SchemaKind::Procedure);
    QList<QTreeWidgetItem*> children;
    for (const db::SchemaColumn& c : objects[index].columns) {
        // A procedure's parameters: → in, ← out.
        const QString name = procedure ? QString::fromUtf8(c.output ? "← " : "→ ") + fromUtf8(c.name)
                                       : fromUtf8(c.name);
        auto* child = new QTreeWidgetItem({name, columnKind(c)});
        child->setData(0, kRoleKind, kColumn);
        // The shown text may carry an arrow, as in "→ ID"; currentName needs the plain "ID".
        child->setData(0, kRoleIndex, fromUtf8(c.name));
        if (procedure)
            child->setToolTip(0, QString::fromUtf8(c.output ? "çıkış parametresi" : "giriş parametresi"));
        children.push_back(child);
    }
    item->addChildren(children);
}

// Hides the objects whose name lacks the text, in any case: "ord" keeps ORDERS. Blank text shows
// them all. Groups stay visible with their full counts, and columns are not searched, so they show
// or hide with their object.
void SchemaPanel::applyFilter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            item->setHidden(!wanted.isEmpty() && !item->text(0).contains(wanted, Qt::CaseInsensitive));
        }
    }
}

// Returns false for a group, a notice or no current item, and then leaves kind and name untouched;
// callers must check the result before using them.
bool SchemaPanel::currentObject(db::SchemaKind& kind, std::string& name) const {
    QTreeWidgetItem* item = tree_->currentItem();
    // A column stands for the object above it, so a definition can be asked for from either.
    if (item && item->data(0, kRoleKind).toInt() == kColumn) item = item->parent();
    if (!item || item->data(0, kRoleKind).toInt() < 0) return false;
    kind = static_cast<db::SchemaKind>(item->data(0, kRoleKind).toInt());
    name = toUtf8(item->text(0));
    return true;
}

// Unlike currentObject, a column gives its own name here, not its object's. Empty for a group or
// when nothing is current.
QString SchemaPanel::currentName() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item || item->data(0, kRoleKind).toInt() == kGroup) return {};
    if (item->data(0, kRoleKind).toInt() == kColumn)
        return fromUtf8(db::quotedName(toUtf8(item->data(0, kRoleIndex).toString())));
    return fromUtf8(db::quotedName(toUtf8(item->text(0))));
}

void SchemaPanel::askDefinition() {
    db::SchemaKind kind;
    std::string name;
    if (currentObject(kind, name)) emit definitionWanted(kind, name);
}

// The entries follow the tree's current item, with the same tests the buttons and double click
// use. The menu lives on the stack: exec returns only after it has closed.
void SchemaPanel::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName("SchemaMenu");
    db::SchemaKind kind;
    std::string name;
    const bool onObject = currentObject(kind, name);
    QAction* insert = menu.addAction(QString::fromUtf8("Adı SQL'e ekle"), this,
                                     [this] { emit nameChosen(currentName()); });
    insert->setEnabled(!currentName().isEmpty());
    QAction* ddl = menu.addAction(QString::fromUtf8("Tanımı göster (DDL)"), this,
                                  &SchemaPanel::askDefinition);
    ddl->setEnabled(onObject);
    menu.addSeparator();
    menu.addAction("Yenile", this, &SchemaPanel::refreshWanted);
    menu.exec(event->globalPos());
}

}  // namespace sqlc::app
