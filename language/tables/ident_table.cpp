// The reserved variables of the command language: name and type code, one row a line. The
// first nine are bound by name to special storage when the symbol table is seeded; the
// others become empty permanent objects of their type. Extracted once by a script from the
// published listing; this file is now the only source.
#include "language/tables/ident_table.h"

namespace zota {

const IDENTINFO IdentInfo[kIdentCount] = {
    // bound by name
    {"CONSTANT", 13},        // CONSTANT[INTEGER]
    {"%MVGAVGE", 13},        // CONSTANT[INTEGER]
    {"%GARCHV", 13},         // CONSTANT[INTEGER]
    {"TO", 13},              // CONSTANT[INTEGER]
    {"%RESIDS", 24},         // SERIES[REAL]
    {"T", 1},                // INTEGER
    {"%DOFORPASS", 1},       // INTEGER
    {"%ERRCODE", 1},         // INTEGER
    {"%NULL", 411},          // CONSTANT[VOID]
    // VECTOR[REAL]
    {"%BETA", 15},          
    {"%BETASYS", 15},       
    {"%LAGRANGE", 15},      
    {"%MEANV", 15},         
    {"%SCALEV", 15},        
    {"%STDERRS", 15},       
    {"%TSTATS", 15},        
    // SYMMETRIC[REAL]
    {"%CMOM", 17},          
    {"%SIGMA", 17},         
    {"%WMATRIX", 17},       
    {"%XX", 17},            
    {"%XXSYS", 17},         
    // RECTANGULAR[REAL]
    {"%COEFF", 16},         
    {"%PRIOR", 16},         
    {"%VARLAGSUMS", 16},    
    {"%VECMPI", 16},        
    {"%VECMALPHA", 16},     
    {"%X", 16},             
    // VECTOR[RECTANGULAR[REAL]]
    {"%THEIL", 28},         
    // RECTANGULAR[COMPLEX]
    {"%Z", 19},             
    // INTEGER
    {"%CONVERGED", 1},      
    {"%FEND", 1},           
    {"%FSTART", 1},         
    {"I", 1},               
    {"%INTERACTIVE", 1},    
    {"%ITERS", 1},          
    {"J", 1},               
    {"%MAXENT", 1},         
    {"%MENUCHOICE", 1},     
    {"%MENUSTATUS", 1},     
    {"%MINENT", 1},         
    {"%NARMA", 1},          
    {"%NCMOM", 1},          
    {"%NCORRECT", 1},       
    {"%NDF", 1},            
    {"%NDFQ", 1},           
    {"%NDFTEST", 1},        
    {"%NDFJ", 1},           
    {"%NINSTR", 1},         
    {"%NMISS", 1},          
    {"%NOBS", 1},           
    {"%NREG", 1},           
    {"%NREGMEAN", 1},       
    {"%NREGSYSTEM", 1},     
    {"%NVAR", 1},           
    {"%NFREE", 1},          
    {"%NGROUP", 1},         
    {"%REPORTCOL", 1},      
    {"%REPORTROW", 1},      
    {"%REPORTTAGROW", 1},   
    {"%REPORTTAGCOL", 1},   
    // REAL
    {"%CDSTAT", 2},         
    {"%CONVCRIT", 2},       
    {"%CVCRIT", 2},         
    {"%DURBIN", 2},         
    {"%EBW", 2},            
    {"%EDF", 2},            
    {"%ESALPHA", 2},        
    {"%ESDELTA", 2},        
    {"%ESGAMMA", 2},        
    {"%FUNCVAL", 2},        
    {"%FRACT01", 2},        
    {"%FRACT05", 2},        
    {"%FRACT10", 2},        
    {"%FRACT25", 2},        
    {"%FRACT50", 2},        
    {"%FRACT75", 2},        
    {"%FRACT90", 2},        
    {"%FRACT95", 2},        
    {"%FRACT99", 2},        
    {"%FSTAT", 2},          
    {"%FSIGNIF", 2},        
    {"%JBSTAT", 2},         
    {"%JBSIGNIF", 2},       
    {"%JSTAT", 2},          
    {"%JSIGNIF", 2},        
    {"%LOGDET", 2},         
    {"%KAPPA", 2},          
    {"%KURTOSIS", 2},       
    {"%LOGL", 2},           
    {"%MAXIMUM", 2},        
    {"%MEAN", 2},           
    {"%MEDIAN", 2},         
    {"%MINIMUM", 2},        
    {"%NA", 2},             
    {"%NDFINDIV", 2},       
    {"%NDFTIME", 2},        
    {"%PI", 2},             
    {"%PRJCDF", 2},         
    {"%PRJDENSITY", 2},     
    {"%PRJFIT", 2},         
    {"%PRJSTDERR", 2},      
    {"%QSTAT", 2},          
    {"%QSIGNIF", 2},        
    {"%RBARSQ", 2},         
    {"%RSQUARED", 2},       
    {"%RHO", 2},            
    {"%RSS", 2},            
    {"%SCALETAP", 2},       
    {"%SEESQ", 2},          
    {"%SHAPE", 2},          
    {"%SIGMASQ", 2},        
    {"%SIGNIF", 2},         
    {"%SKEWNESS", 2},       
    {"%SSINDIV", 2},        
    {"%SSTIME", 2},         
    {"%SSERROR", 2},        
    {"%SUMLC", 2},          
    {"%TRSQ", 2},           
    {"%TRSQUARED", 2},      
    {"%UZWZU", 2},          
    {"%VARIANCE", 2},       
    {"%VARLC", 2},          
    {"%VINDIV", 2},         
    {"%VRANDOM", 2},        
    {"%VTIME", 2},          
};

}  // namespace zota
