#pragma once

#include "KeyedRowsModel.h"
#include "StorePageModel.h"

namespace halvo::pages {

// The search page: the projects, acts and shots (with their matching takes) whose texts hold the
// query, in library order, each list keyed by record id; the scope only hides sections. With an
// empty query, the first three shots of the library as a hint. Reads the store, never writes.
class SearchPageModel : public StorePageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool clearVisible READ clearVisible NOTIFY queryChanged)
    Q_PROPERTY(bool hinting READ hinting NOTIFY resultsChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY resultsChanged)
    Q_PROPERTY(bool showProjects READ showProjects NOTIFY resultsChanged)
    Q_PROPERTY(bool showActs READ showActs NOTIFY resultsChanged)
    Q_PROPERTY(bool showShots READ showShots NOTIFY resultsChanged)
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY resultsChanged)
    Q_PROPERTY(QString projectCount READ projectCount NOTIFY resultsChanged)
    Q_PROPERTY(QString actCount READ actCount NOTIFY resultsChanged)
    Q_PROPERTY(QString shotCount READ shotCount NOTIFY resultsChanged)
    Q_PROPERTY(QStringList scopeTitles READ scopeTitles NOTIFY changed)
    Q_PROPERTY(QObject *hints READ hints CONSTANT)
    Q_PROPERTY(QObject *projects READ projects CONSTANT)
    Q_PROPERTY(QObject *acts READ acts CONSTANT)
    Q_PROPERTY(QObject *shots READ shots CONSTANT)
public:
    explicit SearchPageModel(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &raw);
    int scope() const { return m_scope; }
    void setScope(int scope);
    bool clearVisible() const { return !m_query.isEmpty(); }
    bool hinting() const { return m_trimmed.isEmpty(); }
    // Changes with the trimmed query and the scope: a new one starts the results at the top.
    QString identity() const { return m_trimmed + QLatin1Char('-') + QString::number(m_scope); }
    bool showProjects() const { return m_projects.count() > 0 && (m_scope == 0 || m_scope == 1); }
    bool showActs() const { return m_acts.count() > 0 && (m_scope == 0 || m_scope == 2); }
    bool showShots() const { return m_shots.count() > 0 && (m_scope == 0 || m_scope == 3); }
    bool showEmpty() const { return !hinting() && !showProjects() && !showActs() && !showShots(); }
    QString projectCount() const { return QString::number(m_projects.count()); }
    QString actCount() const { return QString::number(m_acts.count()); }
    QString shotCount() const;
    QStringList scopeTitles() const;
    QObject *hints() { return &m_hints; }
    QObject *projects() { return &m_projects; }
    QObject *acts() { return &m_acts; }
    QObject *shots() { return &m_shots; }
    KeyedRowsModel &hintRows() { return m_hints; }
    KeyedRowsModel &projectRows() { return m_projects; }
    KeyedRowsModel &actRows() { return m_acts; }
    KeyedRowsModel &shotRows() { return m_shots; }
    QVariantMap texts() const override;

    Q_INVOKABLE void open(const QString &route) { Q_EMIT navigate(route); }

Q_SIGNALS:
    void queryChanged();
    void scopeChanged();
    void resultsChanged();

protected:
    void refresh() override;

private:
    void search();
    QVariantMap projectRow(const Project &project) const;
    QVariantMap shotRow(const ShotLocation &at, const QVariantList &takes) const;
    QVariantMap takeRow(const ShotLocation &at, const HalvoTake &take) const;
    std::vector<QVariantMap> hintRowList() const;

    QString m_query;
    QString m_trimmed;
    int m_scope = 0;
    KeyedRowsModel m_hints;
    KeyedRowsModel m_projects;
    KeyedRowsModel m_acts;
    KeyedRowsModel m_shots;
};

} // namespace halvo::pages
