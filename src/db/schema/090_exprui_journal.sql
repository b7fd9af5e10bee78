/* The wage journal's expressions per rubric, as the expression tree dialog stores them and the
   wage modules build their journal trees from: the texts of the formulas, not their values. */
CREATE TABLE TBL_JOURNAL_EXPRESSION (
  JE_TEMPLATE INTEGER NOT NULL,
  JE_ID INTEGER NOT NULL,
  JE_GROUP INTEGER,
  JE_DEBET BLOB SUB_TYPE 1,
  JE_CREDIT BLOB SUB_TYPE 1,
  JE_PERCENTAGE BLOB SUB_TYPE 1,
  JE_BASE BLOB SUB_TYPE 1,
  JE_HOURS BLOB SUB_TYPE 1,
  JE_DAYS BLOB SUB_TYPE 1,
  CONSTRAINT PK_TBL_JOURNAL_EXPRESSION PRIMARY KEY (JE_TEMPLATE, JE_ID)
);
