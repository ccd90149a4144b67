// The order of the run: the title block and the twenty checks, as the report lists them.
#include "checks/check_order.h"

#include "checks/bgm_check.h"
#include "checks/bushou_checks.h"
#include "checks/daimyou_checks.h"
#include "checks/event_checks.h"
#include "checks/route_checks.h"
#include "checks/shiro_value_checks.h"
#include "checks/trade_checks.h"

void BuildReport(const ScenarioTables& tables, ReportText& report) {
    AppendTitleBlock(report);
    CheckDaimyouWithoutShiro(tables, report);
    CheckSeveralMasters(tables, report);
    CheckSubordinateInFusen(tables, report);
    CheckSubordinateAsMaster(tables, report);
    CheckTradePortWithoutPartner(tables, report);
    CheckTradeShipsWithoutPort(tables, report);
    CheckRoutes(tables, report);
    CheckSeaBaseWithoutWaterway(tables, report);
    CheckWarshipsWithoutWaterway(tables, report);
    CheckInitialAboveMaximum(tables, report);
    CheckMoreGunsThanAshigaru(tables, report);
    CheckNegativeAge(tables, report);
    CheckDeathBeforeBirth(tables, report);
    CheckMissingOperand(tables, report);
    CheckUnusedVariables(tables, report);
    CheckBgm(tables, report);
}
