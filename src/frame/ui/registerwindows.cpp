#include "frame/ui/windowregistry.h"

// Each area's windows; an area adds its line here when it has windows.
namespace qv {
void registerFrameWindows();
void registerMasterDataWindows();
void registerFiscalCodeWindow();
void registerSupplierCollaboratorWindows();
void registerWarehouseWindows();
void registerRepairWindows();
void registerOperationsWindows();
void registerDocumentWindows();
void registerCounterWindows();
void registerAdviceWindows();
void registerJobsWindows();
void registerPrintingWindows();
void registerSalesWindows();
void registerPurchasingWindows();
void registerSupplierInvoiceWindows();
void registerAccountingWindows();
void registerDueDateWindows();
void registerLetterAndLabelWindows();
void registerMailWindows();
void registerArchiveWindows();
void registerImportWindows();

void registerAllWindows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerFrameWindows();
    registerMasterDataWindows();
    registerFiscalCodeWindow();
    registerSupplierCollaboratorWindows();
    registerWarehouseWindows();
    registerRepairWindows();
    registerOperationsWindows();
    registerDocumentWindows();
    registerCounterWindows();
    registerAdviceWindows();
    registerJobsWindows();
    registerPrintingWindows();
    registerSalesWindows();
    registerPurchasingWindows();
    registerSupplierInvoiceWindows();
    registerAccountingWindows();
    registerDueDateWindows();
    registerLetterAndLabelWindows();
    registerMailWindows();
    registerArchiveWindows();
    registerImportWindows();
}

} // namespace qv
